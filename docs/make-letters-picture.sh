#!/usr/bin/env bash
# Makes docs/letters.png: every glyph of codes 128 to 255 (docs/file-formats.md)
# in the small font and the three built-in character sets, drawn by the
# game's own text operations, each pixel 3 by 3. Needs a test build in build/
# (scripts/build.sh -DLUMORA_TESTS=ON) and ImageMagick, which compresses it.
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd build && ./tests/letters-sheet "$scratch/letters.png")
convert "$scratch/letters.png" -strip docs/letters.png
