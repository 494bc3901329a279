#!/usr/bin/env bash
# Compares the slide quantiser with pngquant and ImageMagick on the nature
# photographs of Debian's mate-backgrounds package, each cropped to 160 by
# 100. Prints a Markdown table: PSNR in dB against the cropped 24-bit
# picture, and milliseconds per picture. Run from the repository root:
#   bash bench/quantise/run.sh [BUILD_DIR]
set -euo pipefail

build=${1:-build-bench}
photos=/usr/share/backgrounds/mate/nature

scripts/install-deps.sh bench

cmake -S . -B "$build" -DLUMORA_BENCH=ON -DLUMORA_WINDOW=OFF -DLUMORA_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j4 --target quantise_compare >/dev/null
tool="$build/bench/quantise/quantise_compare"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Milliseconds for one run of a command, best of three (process start included).
time_ms() {
  local best=999999 start end
  for _ in 1 2 3; do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    best=$(( (end - start) / 1000000 < best ? (end - start) / 1000000 : best ))
  done
  echo "$best"
}

echo "| picture | slide | ours, 8-bit | ms | pngquant | pngquant, 6-bit | ImageMagick | ImageMagick, 6-bit |"
echo "|---|---|---|---|---|---|---|---|"
pq_total=0 im_total=0 count=0
for photo in "$photos"/*.jpg; do
  name=$(basename "$photo" .jpg)
  "$tool" fit "$photo" "$work/$name.png"
  pq_ms=$(time_ms pngquant --force --output "$work/$name-pq.png" 240 "$work/$name.png")
  im_ms=$(time_ms convert "$work/$name.png" -dither FloydSteinberg -colors 240 "$work/$name-im.png")
  "$tool" compare "$work/$name.png" "pngquant=$work/$name-pq.png" "imagemagick=$work/$name-im.png" | tee -a "$work/rows"
  pq_total=$((pq_total + pq_ms)) im_total=$((im_total + im_ms)) count=$((count + 1))
done
awk -F'|' '{ for (i = 3; i <= 9; ++i) sum[i] += $i; n++ }
  END { printf "| **mean** |"; for (i = 3; i <= 9; ++i) printf (i == 5 ? " %.1f |" : " %.2f |"), sum[i] / n; print "" }' "$work/rows"
echo
echo "pngquant: $((pq_total / count)) ms per picture, ImageMagick: $((im_total / count)) ms per picture (whole process)"
