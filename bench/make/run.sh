#!/usr/bin/env bash
# Times `lumora-slides make` of 20 photographs of 12 and of 48 megapixels
# (JPEGs made from the nature photographs of Debian's mate-backgrounds
# package, and the same as PNGs and WebPs) on 13 jobs, beside the pipelines a user could script instead, one
# process a photograph, 13 at a time, each single-threaded
# (OMP_NUM_THREADS=1): vipsthumbnail then pngquant, and ImageMagick (reading
# the JPEG shrunk, jpeg:size) then pngquant. With BEFORE=path/to/lumora-slides
# an earlier build is timed in the same run. Prints Markdown tables: seconds
# (best of RUNS, three unless set) and the peak resident memory of the
# largest process; then how close the slides' fitted pictures, decoded
# shrunk, come to those fitted from every pixel. KINDS picks the kinds
# ("jpg png webp" unless set). Run from the repository root:
#   [BEFORE=...] [RUNS=3] [KINDS=...] bash bench/make/run.sh [BUILD_DIR]
set -euo pipefail

build=${1:-build-bench}
jobs=13
export OMP_NUM_THREADS=1

scripts/install-deps.sh bench

cmake -S . -B "$build" -DLUMORA_BENCH=ON -DLUMORA_WINDOW=OFF -DLUMORA_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j6 --target lumora-slides quantise_compare >/dev/null
tool=$PWD/$build/lumora-slides
compare=$PWD/$build/bench/quantise/quantise_compare
# The pictures are kept in the build folder, so that reruns skip making them.
work=$PWD/$build/make-photos
mkdir -p "$work"

# Twenty different pictures of each size.
# shellcheck source=bench/photographs.sh
source bench/photographs.sh
for size in 4000x3000 8000x6000; do
  dir=$work/$size
  mkdir -p "$dir"
  {
    echo "title Big photographs"
    for i in $(seq 0 19); do
      bench_photograph "$i" "$size" "$dir/photo$i.jpg"
      echo "slide photo$i.jpg"
      echo "name Photograph $((i + 1))"
    done
  } >"$dir/manifest.txt"
  # The same photographs as PNGs and as WebPs (quality 92), which make reads
  # reduced in bands rather than by the DCT.
  seq 0 19 | xargs -P "$jobs" -I{} sh -c "cd '$dir' && { [ -s photo{}.png ] || vips copy photo{}.jpg photo{}.png; } &&
    { [ -s photo{}.webp ] || vips copy photo{}.jpg 'photo{}.webp[Q=92]'; }"
  for kind in png webp; do sed "s/\.jpg\$/.$kind/" "$dir/manifest.txt" >"$dir/manifest-$kind.txt"; done
done

# Best of RUNS: seconds, and the peak resident memory in MiB of the largest
# process (each process writes its own to $work/rss).
measure() {
  local best=999999 peak=0 start end
  for _ in $(seq "${RUNS:-3}"); do
    rm -f "$work/rss"
    start=$(date +%s%N)
    "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
    end=$(date +%s%N)
    (( (end - start) / 1000000 < best )) && best=$(( (end - start) / 1000000 ))
    local most
    most=$(sort -n "$work/rss" | tail -n1)
    (( most > peak )) && peak=$most
  done
  printf '%d.%02d | %d' $((best / 1000)) $((best % 1000 / 10)) $((peak / 1024))
}
timed() { /usr/bin/time -f %M -a -o "$work/rss" "$@"; }
export -f timed
export work

# The pictures' kind: jpg, png or webp.
kind=jpg
manifest_of() { [ "$kind" = jpg ] && echo manifest.txt || echo "manifest-$kind.txt"; }
make_quiz() { (cd "$1" && timed "$2" make "$(manifest_of)" -o QUIZ.LUM --fit stretch --jobs "$jobs"); }
vips_pngquant() {
  seq 0 19 | xargs -P "$jobs" -I{} bash -c "timed vipsthumbnail $1/photo{}.$kind --size '160x100!' -o $1/v{}.png &&
    timed pngquant --force --output $1/vq{}.png 240 $1/v{}.png"
}
# ImageMagick reads a JPEG shrunk (jpeg:size); other kinds it reads whole.
magick_pngquant() {
  seq 0 19 | xargs -P "$jobs" -I{} bash -c "timed convert -define jpeg:size=320x200 $1/photo{}.$kind -thumbnail '160x100!' $1/m{}.png &&
    timed pngquant --force --output $1/mq{}.png 240 $1/m{}.png"
}

echo "uptime before: $(uptime)"
row() {
  local label=$1; shift
  printf '| %s | %s | %s |\n' "$label" "$("$@" "$work/4000x3000")" "$("$@" "$work/8000x6000")"
}
run_make() { measure make_quiz "$1" "$tool"; }
run_before() { measure make_quiz "$1" "$BEFORE"; }
run_vips() { measure vips_pngquant "$1"; }
run_magick() { measure magick_pngquant "$1"; }
for kind in ${KINDS:-jpg png webp}; do
  echo
  echo "| $kind, $jobs at a time | 12 MP: seconds | peak MiB | 48 MP: seconds | peak MiB |"
  echo "|---|---|---|---|---|"
  row "make" run_make
  [ -n "${BEFORE:-}" ] && row "make, before" run_before
  row "vipsthumbnail + pngquant" run_vips
  # ImageMagick 6 as Debian builds it reads no WebP.
  [ "$kind" = webp ] || row "ImageMagick$([ "$kind" = jpg ] && echo ' (jpeg:size)') + pngquant" run_magick
done
echo
echo "uptime after: $(uptime)"

# The fitted pictures from the shrunk decode against those from every pixel.
echo
for kind in ${KINDS:-jpg png webp}; do
  for i in $(seq 0 19); do
    "$compare" fit "$work/4000x3000/photo$i.$kind" "$work/full$i.png"
    "$compare" fit "$work/4000x3000/photo$i.$kind" "$work/shrunk$i.png" shrunk
    "$compare" measure "$work/full$i.png" "$work/shrunk$i.png"
  done | awk -v kind="$kind" '{ s += $1; if (NR == 1 || $1 < worst) worst = $1 } END {
    printf "%s: fitted from the shrunk decode against from every pixel (12 MP, crop): PSNR mean %.2f dB, worst %.2f dB\n", kind, s / NR, worst }'
done
