#!/usr/bin/env bash
# The browser tests: the page in build-web/ (scripts/build-web.sh) in Debian's
# headless Chromium, beside lumora-replay from build/, with puppeteer-core
# from the project's node_modules (scripts/npm-ci.sh).
set -euo pipefail
cd "$(dirname "$0")"
for needed in ../../build/lumora-replay ../../build/lumora-slides ../../build/lumora-class ../../build-web/lumora.wasm; do
  [ -e "$needed" ] || { echo "tests/web: ${needed#../../} is missing (scripts/build.sh, scripts/build-web.sh)" >&2; exit 1; }
done
../../scripts/npm-ci.sh
# A few test files at a time: each has its own browser profile, server port
# and scratch folders.
jobs=$(nproc)
[ "$jobs" -le 4 ] || jobs=4
[ $# -gt 0 ] || set -- *_test.mjs
exec node --test --test-concurrency="$jobs" "$@"
