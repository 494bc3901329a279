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
# Every test file at once, on any number of cores: each has its own browser
# profile, server port and scratch folders, and spends most of its time
# waiting on the game's own clock (the browser tests keep a fifth of a core
# busy on average), so the step takes as long as its longest file.
[ $# -gt 0 ] || set -- *_test.mjs
exec node --test --test-concurrency="$#" "$@"
