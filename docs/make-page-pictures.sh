#!/usr/bin/env bash
# Makes the README's pictures of the page from the browser tests' own
# screenshots: a phone held upright and a desktop window, each in the fourth
# turn of a game with its first three answers listed. Needs build/ and
# build-web/ (scripts/build.sh, scripts/build-web.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
LUMORA_SCREENSHOTS="$shots" tests/web/run.sh --test-name-pattern='at every size' layout_test.mjs >/dev/null
cp "$shots/phone-portrait.png" docs/page-phone.png
cp "$shots/desktop.png" docs/page-desktop.png
echo "docs/page-phone.png and docs/page-desktop.png made"
