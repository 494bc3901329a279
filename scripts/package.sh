#!/usr/bin/env bash
# scripts/package.sh [TREE]
# Builds the Debian package build/lumora_VERSION_amd64.deb, with the web player
# of scripts/build-web.sh, then checks it with lintian. By default the package
# has a Release build of its own in build-package/; a TREE named instead (the
# test command names build/, configured with the same flags from the start) is
# packaged as it is built, so that the programs tested are the ones shipped.
# Install it with: apt-get install ./build/lumora_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build-package}
own=()
[ $# -gt 0 ] || own=(-DCMAKE_BUILD_TYPE=Release -DLUMORA_TESTS=OFF)
scripts/install-deps.sh package
# The web player that `lumora-slides page` writes into every page.
scripts/build-web.sh
source scripts/package-flags.sh
cmake -S . -B "$tree" "${own[@]}" "${package_options[@]}" -DLUMORA_WEB_PLAYER="$PWD/build-web" >/dev/null
cmake --build "$tree" -j"$(nproc)"
out=$PWD/build
mkdir -p "$out"
rm -f "$out"/lumora_*.deb
(cd "$tree" && cpack -G DEB -B "$out" >/dev/null)
rm -rf build/_CPack_Packages
package=$(ls build/lumora_*_amd64.deb)
# lintian: errors fail the package; warnings are shown.
lintian --fail-on error "$package" 2>/dev/null
echo "$package"
