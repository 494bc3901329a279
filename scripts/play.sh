#!/usr/bin/env bash
# Sets up, builds and starts Lumora on the bundled sample quiz.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build
exec ./lumora SAMPLE.LUM
