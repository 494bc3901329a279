#!/usr/bin/env bash
# Times the whole `lumora-slides make` of 20 photographs of 48 megapixels
# (8000 by 6000 JPEGs made from the nature photographs of Debian's
# mate-backgrounds package), on one worker and on one worker per core, with
# the peak memory of each; then pngquant on the same 20 pictures for
# reference. Prints a Markdown table. Run from the repository root:
#   bash bench/make/run.sh [BUILD_DIR]
set -euo pipefail

build=${1:-build-bench}
photos=/usr/share/backgrounds/mate/nature

scripts/install-deps.sh bench

cmake -S . -B "$build" -DLUMORA_WINDOW=OFF -DLUMORA_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target lumora-slides >/dev/null
tool=$PWD/$build/lumora-slides
# The pictures are kept in the build folder, so that reruns skip making them.
work=$PWD/$build/make-photos
mkdir -p "$work"

# Twenty different 48-megapixel pictures: each photograph enlarged, the later
# ones turned and mirrored so that no two are alike.
sources=("$photos"/*.jpg)
{
  echo "title Big photographs"
  for i in $(seq 0 19); do
    source=${sources[$((i % ${#sources[@]}))]}
    turn=()
    [ "$i" -ge "${#sources[@]}" ] && turn=(-flop -rotate 180)
    if [ ! -s "$work/photo$i.png" ]; then
      convert "$source" "${turn[@]}" -resize '8000x6000^' -gravity center -extent 8000x6000 -quality 92 "$work/photo$i.jpg"
      convert "$work/photo$i.jpg" -define png:compression-level=1 "$work/photo$i.png" # for pngquant
    fi
    echo "slide photo$i.jpg"
    echo "name Photograph $((i + 1))"
  done
} >"$work/manifest.txt"

# Best of RUNS (three unless set): seconds and the peak resident memory in
# MiB of the largest process.
measure() {
  local best=999999 peak=0 start end
  for _ in $(seq "${RUNS:-3}"); do
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
    end=$(date +%s%N)
    (( (end - start) / 1000000 < best )) && best=$(( (end - start) / 1000000 ))
    (( $(cat "$work/rss") > peak )) && peak=$(cat "$work/rss")
  done
  printf '%d.%02d | %d' $((best / 1000)) $((best % 1000 / 10)) $((peak / 1024))
}

cores=$(nproc)
echo "| run | seconds | peak MiB |"
echo "|---|---|---|"
one=$(cd "$work" && measure "$tool" make manifest.txt -o ONE.LUM --jobs 1)
echo "| make, one worker | $one |"
all=$(cd "$work" && measure "$tool" make manifest.txt -o ALL.LUM)
echo "| make, one worker per core ($cores) | $all |"
cmp -s "$work/ONE.LUM" "$work/ALL.LUM" || { echo "the two quizzes differ" >&2; exit 1; }
pngquant_all() { for i in $(seq 0 19); do pngquant --force --output "$work/q$i.png" 240 "$work/photo$i.png"; done; }
export -f pngquant_all
export work
# pngquant takes minutes on these pictures: one run each.
pq=$(RUNS=1 measure bash -c pngquant_all)
echo "| pngquant 240, the 20 pictures one after another | $pq |"
pq_parallel=$(RUNS=1 measure bash -c "seq 0 19 | xargs -P $cores -I{} pngquant --force --output $work/q{}.png 240 $work/photo{}.png")
echo "| pngquant 240, $cores at a time | $pq_parallel |"
echo
echo "The quizzes of one worker and of $cores are byte for byte the same."
