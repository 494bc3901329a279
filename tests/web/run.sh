#!/usr/bin/env bash
# The browser tests: the page in build-web/ (scripts/build-web.sh) in Debian's
# headless Chromium, beside lumora-replay from build/. puppeteer-core comes
# from npm at the version in package-lock.json and downloads no browser.
set -euo pipefail
cd "$(dirname "$0")"
for needed in ../../build/lumora-replay ../../build/lumora-slides ../../build-web/lumora.wasm; do
  [ -e "$needed" ] || { echo "tests/web: ${needed#../../} is missing (scripts/build.sh, scripts/build-web.sh)" >&2; exit 1; }
done
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null
exec node --test --test-concurrency=1 "${@:-page_test.mjs}"
