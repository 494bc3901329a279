#!/usr/bin/env bash
# Builds the picture libraries that the maker page's module decodes with
# (libjpeg-turbo, Little CMS, zlib, libspng, libwebp) for WebAssembly, from
# the source packages Debian ships at the versions below, so that the page
# decodes a photo with the same code, at the same version, as lumora-slides.
# Usage: scripts/build-web-libraries.sh DIR (DIR/include and DIR/lib are
# made; the sources and their builds stay in DIR and are reused). Needs emcc;
# scripts/debian-source.sh fetches the sources.
set -euo pipefail

dir=$(realpath -m "$1")
# The versions lumora-slides is built against (Debian 12).
sources=(
  "libjpeg-turbo=1:2.1.5-2"
  "lcms2=2.14-2+deb12u1"
  "zlib=1:1.2.13.dfsg-1"
  "libspng=0.7.3-3"
  "libwebp=1.2.4-0.2+deb12u1"
)
stamp="$dir/built-${#sources[@]}-$(printf '%s\n' "${sources[@]}" | sha256sum | cut -c1-16)"
[ -e "$stamp" ] && exit 0

mkdir -p "$dir/src" "$dir/include" "$dir/lib"
"$(dirname "$0")"/debian-source.sh "$dir/src" "${sources[@]}"
cd "$dir/src"

jobs=${LUMORA_JOBS:-$(nproc)}
flags="-O2"

# zlib and Little CMS: their C files as they are.
compile() { # LIBRARY SOURCE... (with CFLAGS in $extra)
  local library=$1
  shift
  local objects=()
  mkdir -p "$dir/obj/$library"
  for source in "$@"; do
    local object="$dir/obj/$library/$(basename "$source" .c).o"
    objects+=("$object")
    # shellcheck disable=SC2086
    emcc $flags $extra -c "$source" -o "$object" &
    while [ "$(jobs -r | wc -l)" -ge "$jobs" ]; do wait -n; done
  done
  wait
  rm -f "$dir/lib/$library.a"
  emar rcs "$dir/lib/$library.a" "${objects[@]}"
}
zlib_src=$(ls -d zlib-*/)
extra="-DHAVE_UNISTD_H -DHAVE_STDARG_H"
compile libz "$zlib_src"{adler32,crc32,deflate,infback,inffast,inflate,inftrees,trees,zutil,compress,uncompr}.c
cp "$zlib_src"zlib.h "$zlib_src"zconf.h "$dir/include/"

lcms_src=$(ls -d lcms2-*/)
extra="-I${lcms_src}include -DCMS_NO_PTHREADS=1"
compile liblcms2 "$lcms_src"src/*.c
cp "$lcms_src"include/lcms2.h "$dir/include/"

# libspng over that zlib.
spng_src=$(ls -d libspng-*/)
extra="-I$dir/include"
compile libspng "$spng_src"spng/spng.c
cp "$spng_src"spng/spng.h "$dir/include/"

# libjpeg-turbo and libwebp by their own CMake builds, without SIMD. CMake's
# type-size check reads a wrong size off emscripten's output: WebAssembly's
# are given.
jpeg_src=$(ls -d libjpeg-turbo-*/)
emcmake cmake -S "$jpeg_src" -B "$dir/obj/jpeg" -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DWITH_SIMD=OFF \
  -DWITH_TURBOJPEG=ON -DWITH_JAVA=OFF -DCMAKE_C_FLAGS="$flags" \
  -DSIZE_T=4 -DUNSIGNED_LONG=4 >/dev/null
cmake --build "$dir/obj/jpeg" -j"$jobs" --target turbojpeg-static >/dev/null
cp "$dir/obj/jpeg/libturbojpeg.a" "$dir/lib/"
cp "$jpeg_src"turbojpeg.h "$dir/include/"

webp_src=$(ls -d libwebp-*/)
emcmake cmake -S "$webp_src" -B "$dir/obj/webp" -DCMAKE_BUILD_TYPE=Release -DWEBP_BUILD_ANIM_UTILS=OFF \
  -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF \
  -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF \
  -DWEBP_USE_THREAD=OFF -DWEBP_ENABLE_SIMD=OFF -DCMAKE_C_FLAGS="$flags" >/dev/null
cmake --build "$dir/obj/webp" -j"$jobs" --target webp >/dev/null
cp "$dir/obj/webp/libwebp.a" "$dir/lib/"
mkdir -p "$dir/include/webp"
cp "$webp_src"src/webp/{decode,types}.h "$dir/include/webp/"

touch "$stamp"
