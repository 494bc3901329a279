#!/usr/bin/env bash
# Configures and builds build-sanitize/: the programs, the tests and the fuzz
# targets, all with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# (the code with the fuzz targets' coverage too): one tree for the test
# command's sanitizer run and its fuzzing. Extra CMake options may follow.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=build-sanitize
# The fuzz targets need clang: a tree made with another compiler is made anew.
grep -qs '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$tree/CMakeCache.txt" || rm -rf "$tree"
CC=clang CXX=clang++ cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_SANITIZE=ON -DLUMORA_FUZZ=ON \
  -DLUMORA_TESTS=ON "$@" >/dev/null
cmake --build "$tree" -j"$(nproc)"
