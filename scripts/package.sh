#!/usr/bin/env bash
# Builds the Debian package build/lumora_VERSION_amd64.deb (its own Release
# build in build-package/, with the web player of scripts/build-web.sh), then
# checks it with lintian.
# Install it with: apt-get install ./build/lumora_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
# The web player that `lumora-slides page` writes into every page.
scripts/build-web.sh
# Debian's own compiler and linker flags, with every hardening option, and
# the stack-clash and control-flow protection that Debian 12's set lacks.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
protection="-fstack-clash-protection -fcf-protection"
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DLUMORA_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS) $protection" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) $protection" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" -DLUMORA_WEB_PLAYER="$PWD/build-web" >/dev/null
cmake --build build-package -j"$(nproc)"
mkdir -p build
rm -f build/lumora_*.deb
(cd build-package && cpack -G DEB -B "$PWD/../build" >/dev/null)
rm -rf build/_CPack_Packages
package=$(ls build/lumora_*_amd64.deb)
# lintian: errors fail the package; warnings are shown.
lintian --fail-on error "$package" 2>/dev/null
echo "$package"
