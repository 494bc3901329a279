# shellcheck shell=bash
# Sourced by the benchmarks that make quizzes of photographs: the same
# twenty pictures for each, from the nature photographs of Debian's
# mate-backgrounds package (scripts/install-deps.sh bench).
bench_photos=/usr/share/backgrounds/mate/nature

# bench_photograph I SIZE FILE: the Ith of the twenty (from 0) as a JPEG of
# SIZE (WIDTHxHEIGHT), the photograph enlarged and cut to fill it, the later
# ones turned and mirrored so that no two are alike; a FILE already made is
# kept, so that reruns skip making it.
bench_photograph() {
  local sources=("$bench_photos"/*.jpg) turn=()
  [ "$1" -ge "${#sources[@]}" ] && turn=(-flop -rotate 180)
  [ -s "$3" ] ||
    convert "${sources[$(($1 % ${#sources[@]}))]}" "${turn[@]}" -resize "$2^" -gravity center -extent "$2" -quality 92 "$3"
}
