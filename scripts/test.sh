#!/usr/bin/env bash
# Sets up, builds and runs every test: once as built, once under
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every test of a build tree. A test that keeps a core busy takes one of this
# machine's cores (tests/CMakeLists.txt); the real-window tests, which wait on
# the game's own clock, run beside them.
run_tests() {
  local build=$1 cores
  shift
  cores=$(nproc)
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"cores": [{"id": "0", "slots": %d}]}]}\n' \
    "$cores" > "$build/cores.json"
  (cd "$build" && env "$@" ctest --output-on-failure --resource-spec-file cores.json -j$((4 * cores)))
}

scripts/install-deps.sh test
scripts/build.sh -DLUMORA_TESTS=ON -DLUMORA_WERROR=ON
run_tests build

# The page in headless Chromium, beside the replay.
scripts/build-web.sh
tests/install/check_release.sh build build-web
# The browser tests mostly wait on the page's own clock: they run while the
# sanitizer tree builds, and their report follows once both are done.
web_log=$(mktemp)
tests/web/run.sh >"$web_log" 2>&1 &
web=$!
trap 'kill "$web" 2>/dev/null || true; rm -f "$web_log"' EXIT

# One sanitizer tree: each fuzz target for a short, fixed budget (a long run:
# see docs/developing.md), then every test.
scripts/build-sanitize.sh -DLUMORA_WERROR=ON
web_status=0
wait "$web" || web_status=$?
trap - EXIT
cat "$web_log"
rm -f "$web_log"
[ "$web_status" -eq 0 ] || { echo "scripts/test.sh: the browser tests failed (above)" >&2; exit "$web_status"; }
LUMORA_FUZZ_BUILD=build-sanitize tests/fuzz/run.sh 20
run_tests build-sanitize ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

# The Debian package, built and checked by lintian, then installed, played
# and removed on a fresh Debian 12.
scripts/package.sh
tests/install/check_hardening.sh build-package
tests/install/in_fresh_debian.sh
