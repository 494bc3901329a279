#!/usr/bin/env bash
# Builds the browser page into build-web/: index.html, its stylesheet, script
# and icon, the program's WebAssembly and the sample quiz (the build tree
# itself is build-emscripten/). Installs what is missing first:
# emscripten and chromium (the browser tests use it), node and npm only when
# there are none, and what the native build needs for the fonts and the
# sample quiz (scripts/install-deps.sh). Run as root or with sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
for package in emscripten chromium; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
command -v node >/dev/null && command -v npm >/dev/null || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends "${missing[@]}"
fi
scripts/install-deps.sh
# The bundler that makes the pages' scripts of their modules.
scripts/npm-ci.sh

# The native tools that make the fonts and the sample quiz.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${LUMORA_JOBS:-$(nproc)}" --target fontgen lumora-slides

# emcc runs on node and needs Debian's acorn, also under a node of another origin.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
# The picture libraries the maker page decodes with, built once into the
# build tree.
scripts/build-web-libraries.sh build-emscripten/libraries
emcmake cmake -S . -B build-emscripten -DLUMORA_WEB=ON -DLUMORA_WINDOW=OFF -DLUMORA_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=Release -DLUMORA_HOST_BUILD="$PWD/build" \
  -DLUMORA_WEB_LIBRARIES="$PWD/build-emscripten/libraries" >/dev/null
cmake --build build-emscripten -j"$(nproc)"

# build-web/ holds the page's files alone (the list the build writes), so
# serving it serves nothing else; it is replaced whole.
rm -rf build-web.new
mkdir build-web.new
while read -r file; do
  [ -n "$file" ] && cp "build-emscripten/$file" build-web.new/
done <build-emscripten/page-files.txt
rm -rf build-web
mv build-web.new build-web
