#!/usr/bin/env bash
# Configures and builds Lumora into build/ (extra CMake options may follow,
# e.g. -DLUMORA_TESTS=OFF for the programs alone).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j"$(nproc)"
