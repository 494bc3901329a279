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
# shellcheck source=bench/photographs.sh
source "$root/bench/photographs.sh"
"$root/scripts/install-deps.sh" bench
"$root/scripts/build-web.sh" >/dev/null
"$root/scripts/npm-ci.sh"

# The pictures are kept in the build folder, so that reruns skip making them.
work=$root/build/maker-photos
mkdir -p "$work"
for i in $(seq 0 19); do
  bench_photograph "$i" 4000x3000 "$work/$(printf 'Photograph %02d.jpg' $((i + 1)))"
done
exec node "$root/bench/web/maker.mjs" "$work"
