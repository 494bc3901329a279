#!/usr/bin/env bash
# The browser tests: the page in build-web/ (scripts/build-web.sh) in Debian's
# headless Chromium, beside lumora-replay from build/. puppeteer-core comes
# from npm at the version in package-lock.json and downloads no browser.
set -euo pipefail
cd "$(dirname "$0")"
for needed in ../../build/lumora-replay ../../build/lumora-slides ../../build-web/lumora.wasm; do
  [ -e "$needed" ] || { echo "tests/web: ${needed#../../} is missing (scripts/build.sh, scripts/build-web.sh)" >&2; exit 1; }
done
# npm ci only when the lock file (or node) changed since node_modules was made.
stamp=node_modules/.installed-from
wanted=$(cat package.json package-lock.json <(node --version) | sha256sum | cut -d' ' -f1)
if [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null
  echo "$wanted" >"$stamp"
fi
# A few test files at a time: each has its own browser profile, server port
# and scratch folders.
jobs=$(nproc)
[ "$jobs" -le 4 ] || jobs=4
[ $# -gt 0 ] || set -- *_test.mjs
exec node --test --test-concurrency="$jobs" "$@"
