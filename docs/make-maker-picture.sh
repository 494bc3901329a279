#!/usr/bin/env bash
# Makes the pictures of the maker page: the browser test's 20 slides, as the
# page shows them at 1280 by 800 (the README's), on a 390 by 844 phone with
# and without the on-screen keyboard's share of the screen, a card being
# turned and cropped, and the two printed pages on A4. Needs build/ and
# build-web/ (scripts/build.sh, scripts/build-web.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
LUMORA_MAKER_PICTURE="$PWD/docs/maker.png" tests/web/run.sh --test-name-pattern='20 dropped PNGs' maker_test.mjs
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
LUMORA_MAKER_SHOTS=$shots tests/web/run.sh --test-name-pattern='on a phone' maker_test.mjs
cp "$shots/phone-390x844.png" docs/maker-phone.png
cp "$shots/phone-390x844-keyboard.png" docs/maker-phone-keyboard.png
LUMORA_MAKER_CROP_PICTURE="$PWD/docs/maker-crop.png" tests/web/run.sh --test-name-pattern='turned and cropped' maker_test.mjs
LUMORA_MAKER_PRINT_PICTURES="$shots" tests/web/run.sh --test-name-pattern='Print gives' maker_test.mjs
cp "$shots/print-A4-1.png" docs/maker-print-key.png
cp "$shots/print-A4-2.png" docs/maker-print-worksheet.png
