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
  (cd "$build" && env "$@" ctest --output-on-failure -j$((4 * cores)))
}

# A step that spends most of its time waiting (on the game's clock, a
# browser, the network) runs beside the next one that keeps the cores busy;
# its report follows once it ends, and its failure fails the command.
declare -A step_pid step_log
beside() {
  local name=$1
  shift
  step_log[$name]=$(mktemp)
  "$@" >"${step_log[$name]}" 2>&1 &
  step_pid[$name]=$!
}
finish() {
  local name=$1 status=0
  wait "${step_pid[$name]}" || status=$?
  cat "${step_log[$name]}"
  rm -f "${step_log[$name]}"
  unset "step_pid[$name]" "step_log[$name]"
  [ "$status" -eq 0 ] || { echo "scripts/test.sh: $name failed (its report is above)" >&2; exit "$status"; }
}
stop_steps() {
  local pid
  for pid in "${step_pid[@]}"; do kill "$pid" 2>/dev/null || true; done
  local log
  for log in "${step_log[@]}"; do rm -f "$log"; done
}
trap stop_steps EXIT

scripts/install-deps.sh test
# build/ is built as the Debian package is, and packaged once tested: each
# source is compiled once for both.
source scripts/package-flags.sh
scripts/build.sh -DLUMORA_TESTS=ON -DLUMORA_WERROR=ON -DLUMORA_LINE_TABLES=ON "${package_options[@]}"
# The pages' JavaScript: lint, types and the pure modules' unit tests.
scripts/check-pages.sh
# The page, to test in headless Chromium beside the replay.
scripts/build-web.sh
tests/install/check_release.sh build build-web

# Every test, and the browser tests, while the sanitizer tree builds.
beside "the tests" run_tests build
beside "the browser tests" tests/web/run.sh
scripts/build-sanitize.sh -DLUMORA_WERROR=ON -DLUMORA_LINE_TABLES=ON
finish "the tests"
finish "the browser tests"

# The Debian package of the tested build/, checked by lintian, then installed,
# played and removed on a fresh Debian 12 while the sanitizer tree is tested.
scripts/package.sh build
tests/install/check_hardening.sh build
beside "the install on a fresh Debian" tests/install/in_fresh_debian.sh

# The sanitizer tree: every test, beside each fuzz target for a short, fixed
# budget (a long run: see docs/developing.md), which keeps the cores busy
# while the real-window tests wait on the game's clock.
beside "the fuzz targets" env LUMORA_FUZZ_BUILD=build-sanitize tests/fuzz/run.sh 20
run_tests build-sanitize ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
finish "the fuzz targets"
finish "the install on a fresh Debian"
