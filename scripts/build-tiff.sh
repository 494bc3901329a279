#!/usr/bin/env bash
# Builds the libtiff that lumora-slides reads TIFF pictures with: static and
# position-independent, from the source package Debian 12 ships at the
# version below, with Debian's hardening flags, over Debian's zlib. Debian's
# own libtiff6 links JBIG-KIT, which is GPL; this one leaves JBIG out and
# every codec but those the tool reads (none, PackBits, LZW, Deflate), and
# has no tools, documents or C++ interface.
# Usage: scripts/build-tiff.sh DIR (DIR/include and DIR/lib/libtiff.a are
# made; the source and its build stay in DIR, so that it works offline after
# the first run). The CMake configure step of lumora-slides runs it.
set -euo pipefail

dir=$(realpath -m "$1")
scripts=$(cd "$(dirname "$0")" && pwd)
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
version=${source#*=}
src=$("$scripts/debian-source.sh" --folder "$source")
echo "Building libtiff $version from Debian's source package (once for this clone)"
"$scripts/debian-source.sh" "$dir" "$source"

# shellcheck source=scripts/package-flags.sh
source "$scripts/package-flags.sh"
rm -rf obj
cmake -S "$src" -B obj -DCMAKE_C_COMPILER=cc -DCMAKE_C_FLAGS="$package_c_flags" \
  "${options[@]}" >/dev/null
cmake --build obj -j"${LUMORA_JOBS:-$(nproc)}" --target tiff >/dev/null
mkdir -p include lib
cp obj/libtiff/libtiff.a lib/
cp "$src"/libtiff/{tiff.h,tiffio.h,tiffvers.h} obj/libtiff/tiffconf.h include/
touch "$stamp"
