#!/usr/bin/env bash
# The maker page's figures, beside the native tool on the same machine: 20
# photographs of 12 megapixels (4000 by 3000 JPEGs made from the nature
# photographs of Debian's mate-backgrounds package, as bench/make makes its
# own) dropped on the page, against lumora-slides make of the same pictures;
# the longest main-thread task meanwhile; a name's check after a key; the
# page's transfer; and how far the page's slides are from the tool's (PSNR).
# Run from anywhere: bash bench/web/maker.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
photos=/usr/share/backgrounds/mate/nature
"$root/scripts/install-deps.sh" bench
"$root/scripts/build-web.sh" >/dev/null
"$root/scripts/npm-ci.sh"

# The pictures are kept in the build folder, so that reruns skip making them.
work=$root/build/maker-photos
mkdir -p "$work"
sources=("$photos"/*.jpg)
for i in $(seq 0 19); do
  source=${sources[$((i % ${#sources[@]}))]}
  turn=()
  [ "$i" -ge "${#sources[@]}" ] && turn=(-flop -rotate 180)
  name=$(printf 'Photograph %02d.jpg' $((i + 1)))
  [ -s "$work/$name" ] ||
    convert "$source" "${turn[@]}" -resize '4000x3000^' -gravity center -extent 4000x3000 -quality 92 "$work/$name"
done
exec node "$root/bench/web/maker.mjs" "$work"
