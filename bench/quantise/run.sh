#!/usr/bin/env bash
# Compares the slide quantiser with pngquant on photographs of Debian's
# mate-backgrounds package. Every quantiser starts from the same 160 by 100
# reference: the photograph's middle at the slide window's 4:3 shape,
# resampled with a Lanczos filter in linear light. pngquant's 8-bit palette
# is rounded to the 6 bits a slide stores. Prints a Markdown table of PSNR
# (dB), SSIM and butteraugli (lower is better) against the reference, and
# the colours each result holds. With BEFORE=path/to/quantise_compare the
# slides of an earlier build are measured in the same run. Run from the
# repository root:
#   [BEFORE=...] bash bench/quantise/run.sh [BUILD_DIR]
set -euo pipefail

build=${1:-build-bench}
photos=(/usr/share/backgrounds/mate/nature/*.jpg /usr/share/backgrounds/mate/abstract/Elephants.jpg
        /usr/share/backgrounds/mate/desktop/GreenTraditional.jpg)

scripts/install-deps.sh bench

cmake -S . -B "$build" -DLUMORA_BENCH=ON -DLUMORA_WINDOW=OFF -DLUMORA_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j6 --target quantise_compare >/dev/null
tool="$build/bench/quantise/quantise_compare"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The photograph's middle at 4:3, 160 by 100 slide pixels, Lanczos.
reference() {
  local size w h cw ch
  size=$(identify -format '%w %h' "$1")
  read -r w h <<<"$size"
  if (( w * 3 > h * 4 )); then ch=$h cw=$(( h * 4 / 3 )); else cw=$w ch=$(( w * 3 / 4 )); fi
  convert "$1" -gravity center -crop "${cw}x${ch}+0+0" +repage -colorspace RGB -filter Lanczos \
    -resize '160x100!' -colorspace sRGB -type TrueColor "PNG24:$2"
}

# "PSNR SSIM BUTTERAUGLI COLOURS" of a result against the reference.
scores() {
  local m b
  m=$("$tool" measure "$1" "$2")
  b=$(butteraugli "$1" "$2" | head -n1)
  read -r p s c <<<"$m"
  echo "$p $s $b $c"
}

kinds=(auto on off pngquant-nofs pngquant)
[ -n "${BEFORE:-}" ] && kinds+=(before)
printf '| photograph |'; for k in "${kinds[@]}"; do printf ' %s PSNR | SSIM | butteraugli | colours |' "$k"; done; echo
printf '|---|'; for _ in "${kinds[@]}"; do printf -- '---|---|---|---|'; done; echo
for photo in "${photos[@]}"; do
  name=$(basename "$photo" .jpg)
  ref="$work/$name.png"
  reference "$photo" "$ref"
  for dither in auto on off; do "$tool" slide "$ref" "$work/$name-$dither.png" "$dither"; done
  [ -n "${BEFORE:-}" ] && "$BEFORE" slide "$ref" "$work/$name-before.png"
  OMP_NUM_THREADS=1 pngquant --speed 1 --nofs --force --output "$work/q.png" 240 "$ref"
  "$tool" round6 "$work/q.png" "$work/$name-pngquant-nofs.png"
  OMP_NUM_THREADS=1 pngquant --speed 1 --force --output "$work/q.png" 240 "$ref"
  "$tool" round6 "$work/q.png" "$work/$name-pngquant.png"
  printf '| %s |' "$name"
  for k in "${kinds[@]}"; do
    read -r p s b c <<<"$(scores "$ref" "$work/$name-$k.png")"
    printf ' %s | %s | %s | %s |' "$p" "$s" "$b" "$c"
    echo "$k $p $s $b $c" >>"$work/all"
  done
  echo
done
printf '| **mean** |'
for k in "${kinds[@]}"; do
  awk -v k="$k" '$1 == k { p += $2; s += $3; b += $4; c += $5; n++ }
    END { printf " %.3f | %.5f | %.3f | %.1f |", p / n, s / n, b / n, c / n }' "$work/all"
done
echo
# Per photograph, how far auto is ahead of pngquant --nofs (dB).
paste <(awk '$1 == "auto" { print $2 }' "$work/all") <(awk '$1 == "pngquant-nofs" { print $2 }' "$work/all") |
  awk '{ d = $1 - $2; if (n == 0 || d < worst) worst = d; n++ } END { printf "\nauto against pngquant --nofs, worst photograph: %+.3f dB\n", worst }'
echo "time of one slide (makeSlideImage, auto), mean over the photographs: $(for f in "$work"/*-auto.png; do "$tool" time "${f%-auto.png}.png"; done | awk '{ s += $1 } END { printf "%.1f ms", s / NR }')"
