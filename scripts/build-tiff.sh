#!/usr/bin/env bash
# Builds the libtiff that lumora-slides reads TIFF pictures with: static and
# position-independent, from the source package Debian 12 ships at the
# version below, with Debian's hardening flags, over Debian's zlib. Debian's
# own libtiff6 links JBIG-KIT, which is GPL; this one leaves JBIG out and
# every codec but those the tool reads (none, PackBits, LZW, Deflate), and
# has no tools, documents or C++ interface.
# Usage: scripts/build-tiff.sh DIR (DIR/include and DIR/lib/libtiff.a are
# made; the source and its build stay in DIR, so that it works offline after
# the first run). The CMake configure step of lumora-slides runs it. Needs a
# deb-src line for Debian's archive, which it adds when there is none.
set -euo pipefail

dir=$(realpath -m "$1")
source="tiff=4.5.0-6+deb12u5"
options=(
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DCMAKE_BUILD_TYPE=Release
  -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dcxx=OFF -Dtiff-opengl=OFF
  -Dzlib=ON -Dpackbits=ON -Dlzw=ON
  -Djbig=OFF -Djpeg=OFF -Dold-jpeg=OFF -Djpeg12=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Dlerc=OFF
  -Dlibdeflate=OFF -Dpixarlog=OFF -Dccitt=OFF -Dthunder=OFF -Dnext=OFF -Dlogluv=OFF -Dmdi=OFF
)
stamp="$dir/built-$(printf '%s\n' "$source" "${options[@]}" | sha256sum | cut -c1-16)"
[ -e "$stamp" ] && exit 0
mkdir -p "$dir"
# Build trees configured at the same time share this one.
exec 9>"$dir/lock"
flock 9
[ -e "$stamp" ] && exit 0

cd "$dir"
name=${source%%=*} version=${source#*=}
upstream=${version%-*}
if [ ! -d "$name-$upstream" ]; then
  if ! apt-get source --download-only --print-uris "$source" >/dev/null 2>&1; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    echo "Adding Debian's source packages to apt's sources"
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${as_root[@]}" tee /etc/apt/sources.list.d/lumora-debian-src.sources >/dev/null
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  fi
  echo "Building libtiff $version from Debian's source package (once)"
  apt-get source --download-only "$source" >/dev/null 2>&1 || apt-get source --download-only "$source"
  rm -rf "$name-$upstream.part"
  dpkg-source --no-check -x "${name}_${version}.dsc" "$name-$upstream.part" >/dev/null
  mv "$name-$upstream.part" "$name-$upstream"
fi

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS) -fstack-clash-protection -fcf-protection"
rm -rf obj
cmake -S "$name-$upstream" -B obj -DCMAKE_C_COMPILER=cc -DCMAKE_C_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$dir" \
  "${options[@]}" >/dev/null
cmake --build obj -j"${LUMORA_JOBS:-$(nproc)}" --target tiff >/dev/null
mkdir -p include lib
cp obj/libtiff/libtiff.a lib/
cp "$name-$upstream"/libtiff/{tiff.h,tiffio.h,tiffvers.h} obj/libtiff/tiffconf.h include/
touch "$stamp"
