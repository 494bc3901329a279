#!/usr/bin/env bash
# Makes warm-up.jpg, the made-up photograph (a plasma of colours, 256 by 192,
# its colours sampled at half size as a camera's are) that each worker of
# the maker page decodes once as it starts. Run from anywhere, with
# ImageMagick's convert: bash tools/lumora-maker/make-warm-up-picture.sh
set -euo pipefail
cd "$(dirname "$0")"
convert -seed 7 -size 256x192 plasma:fractal -quality 85 -sampling-factor 2x2 -strip warm-up.jpg
