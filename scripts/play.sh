#!/usr/bin/env bash
# Sets up and builds the programs (not the tests), then starts Lumora on the
# bundled sample quiz.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh play
scripts/build.sh -DLUMORA_TESTS=OFF
cd build
exec ./lumora SAMPLE.LUM
