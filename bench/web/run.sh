#!/usr/bin/env bash
# Builds the page (scripts/build-web.sh) and the replay, then measures the
# page in headless Chromium and prints the table of bench/web/README.md.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
"$root/scripts/build-web.sh" >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target lumora-replay small_font >/dev/null
"$root/scripts/npm-ci.sh"
exec node "$root/bench/web/measure.mjs"
