#!/usr/bin/env bash
# Makes the README's pictures from lumora-replay snaps of the sample quiz:
# the main menu and a turn, enlarged (each pixel kept solid) to the screen's
# 4:3 shape. Needs a build in build/ and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat >"$scratch/script" <<'SCRIPT'
# The keyboard, the main menu, Start, the arrow on the right answer.
wait 60
key F1
wait 440
snap menu.png
key RIGHT
key RETURN
wait 60
key DOWN
key DOWN
key DOWN
key DOWN
key LEFT
wait 10
snap turn.png
key ESC
wait 20
key SPACE
wait 200
SCRIPT
cp build/SMALL.FNT build/SAMPLE.LUM build/SAMPLE.LUM.INF "$scratch/"
(cd "$scratch" && "$OLDPWD/build/lumora-replay" script SAMPLE.LUM >/dev/null)
for picture in menu turn; do
  convert "$scratch/$picture.png" -filter point -resize '640x480!' -strip "docs/$picture.png"
done
