#!/usr/bin/env bash
# Builds the decoding side of the picture libraries that the maker page's
# module decodes with (libjpeg-turbo, Little CMS, zlib, libspng, libwebp) for
# WebAssembly, from the source packages Debian ships at the versions below,
# so that the page decodes a photo with the same code, at the same version,
# as lumora-slides.
# Usage: scripts/build-web-libraries.sh DIR (DIR/include, DIR/lib and
# DIR/LICENSES, their licences, are made; the sources and their objects stay
# in DIR and are reused). Needs emcc and dpkg-source
# (scripts/install-deps.sh); scripts/debian-source.sh fetches the sources.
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
# Raised when what is compiled, or how, changes.
recipe=6
stamp="$dir/built-$recipe-$(printf '%s\n' "${sources[@]}" | sha256sum | cut -c1-16)"
[ -e "$stamp" ] && exit 0

for tool in emcc dpkg-source; do
  command -v "$tool" >/dev/null || {
    echo "build-web-libraries.sh: $tool is missing: run scripts/install-deps.sh package (as root or with sudo)" >&2
    exit 1
  }
done
# emcc runs on node and needs Debian's acorn, also under a node of another origin.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

mkdir -p "$dir/src" "$dir/include" "$dir/lib"
scripts=$(cd "$(dirname "$0")" && pwd)
"$scripts"/debian-source.sh "$dir/src" "${sources[@]}"
cd "$dir/src"

# Named from DIR/src, where the compiler runs, so that the folder's own name
# never goes through a word split.
folder_of() { # NAME -> the folder its pinned source unpacked to, with a slash
  local source
  for source in "${sources[@]}"; do
    [ "${source%%=*}" != "$1" ] || echo "$("$scripts"/debian-source.sh --folder "$source")/"
  done
}
zlib_src=$(folder_of zlib)
lcms_src=$(folder_of lcms2)
spng_src=$(folder_of libspng)
jpeg_src=$(folder_of libjpeg-turbo)
webp_src=$(folder_of libwebp)

# libjpeg-turbo's configured headers, as its CMake build would write them for
# WebAssembly without SIMD (32-bit size_t, arithmetic coding and memory
# sources on).
mkdir -p "$dir/obj/jpeg"
sed -e 's/@JPEG_LIB_VERSION@/62/' -e 's/@VERSION@/2.1.5/' -e 's/@LIBJPEG_TURBO_VERSION_NUMBER@/2001005/' \
    -e 's/@BITS_IN_JSAMPLE@/8/' \
    -e 's/#cmakedefine \(C_ARITH_CODING_SUPPORTED\|D_ARITH_CODING_SUPPORTED\|MEM_SRCDST_SUPPORTED\) 1/#define \1 1/' \
    -e 's|#cmakedefine \([A-Z_]*\).*|/* #undef \1 */|' "$jpeg_src"jconfig.h.in >"$dir/obj/jpeg/jconfig.h"
sed -e 's/@BUILD@/debian/' -e 's/@INLINE@/__inline__ __attribute__((always_inline))/' -e 's/@THREAD_LOCAL@/__thread/' \
    -e 's/@CMAKE_PROJECT_NAME@/libjpeg-turbo/' -e 's/@VERSION@/2.1.5/' -e 's/@SIZE_T@/4/' \
    -e 's/#cmakedefine HAVE_BUILTIN_CTZL/#define HAVE_BUILTIN_CTZL/' -e 's|#cmakedefine \([A-Z_]*\).*|/* #undef \1 */|' \
    "$jpeg_src"jconfigint.h.in >"$dir/obj/jpeg/jconfigint.h"
sed 's/@COPYRIGHT_YEAR@/1991-2023/' "$jpeg_src"jversion.h.in >"$dir/obj/jpeg/jversion.h"
cp "$dir/obj/jpeg/jconfig.h" "$jpeg_src"jpeglib.h "$jpeg_src"jmorecfg.h "$jpeg_src"jerror.h "$jpeg_src"turbojpeg.h \
   "$zlib_src"zlib.h "$zlib_src"zconf.h "$lcms_src"include/lcms2.h "$spng_src"spng/spng.h "$dir/include/"
mkdir -p "$dir/include/webp"
cp "$webp_src"src/webp/{decode,types}.h "$dir/include/webp/"

# The decoding side alone: zlib's inflate, libjpeg-turbo's decompression and
# the TurboJPEG calls over it, libwebp's decoder (its portable code; the SIMD
# variants compile to nothing here), and what Little CMS converts with. The
# linker keeps only what the module calls, so the encoders' entry points,
# never called, need nothing more; but freeing a libspng or TurboJPEG handle
# reaches deflate.c and jcapimin.c, which their encoders' other files then
# serve.
zlib=(adler32 crc32 deflate inffast inflate inftrees zutil)
jpeg=(jaricom jcapimin jcomapi jdapimin jdapistd jdarith jdatasrc jdatasrc-tj jdcoefct jdcolor jddctmgr jdhuff jdicc jdinput
      jdmainct jdmarker jdmaster jdmerge jdphuff jdpostct jdsample jdtrans jerror jidctflt jidctfst jidctint jidctred
      jmemmgr jmemnobs jquant1 jquant2 jsimd_none jutils turbojpeg)
# The decoder's objects as libwebp's own makefile lists them.
mapfile -t webp < <(sed -n '/^\(DEC\|DSP_DEC\|UTILS_DEC\)_OBJS = /,/^$/p' "$webp_src"makefile.unix |
  sed -n 's|^[[:space:]]*\(src/[a-z_0-9/]*\)\.o.*|\1|p' | grep -v '_\(mips32\|mips_dsp_r2\|msa\|neon\|sse2\|sse41\)$')
lcms=(cmsalpha cmscam02 cmscnvrt cmserr cmsgamma cmsgmt cmshalf cmsintrp cmsio0 cmsio1 cmslut cmsmd5 cmsmtrx cmsnamed
      cmsopt cmspack cmspcs cmsplugin cmssamp cmstypes cmsvirt cmswtpnt cmsxform)

flags=(-O2 -DNDEBUG)
# Each line: library, source, compiler flags. Little CMS and libwebp are
# built for size, the page's to fetch: only a picture with a colour profile,
# or a WebP, runs them, where every photograph runs the JPEG decoder.
{
  for f in "${zlib[@]}"; do echo "libz ${zlib_src}$f.c -DHAVE_UNISTD_H -DHAVE_STDARG_H"; done
  for f in "${jpeg[@]}"; do echo "libturbojpeg ${jpeg_src}$f.c -I../obj/jpeg -I$jpeg_src"; done
  for f in "${webp[@]}"; do echo "libwebp ${webp_src}$f.c -Os -I$webp_src"; done
  for f in "${lcms[@]}"; do echo "liblcms2 ${lcms_src}src/$f.c -Os -I${lcms_src}include -DCMS_NO_PTHREADS=1"; done
  echo "libspng ${spng_src}spng/spng.c -I../include -DSPNG_DISABLE_OPT"
} >"$dir/obj/units"
rm -f "$dir"/obj/*/*.o
# One pool of jobs over every library's files.
# shellcheck disable=SC2016
xargs -P "${LUMORA_JOBS:-$(nproc)}" -L 1 bash -c \
  'mkdir -p "../obj/$0" && emcc '"${flags[*]}"' "${@:2}" -c "$1" -o "../obj/$0/$(basename "$1" .c).o"' \
  <"$dir/obj/units"
for library in libz libturbojpeg libwebp liblcms2 libspng; do
  rm -f "$dir/lib/$library.a"
  emar rcs "$dir/lib/$library.a" "$dir/obj/$library"/*.o
done

# Their licences, which go with the page that carries them.
for file in "$jpeg_src"LICENSE.md "$jpeg_src"README.ijg "$lcms_src"COPYING "$zlib_src"LICENSE "$spng_src"LICENSE \
            "$webp_src"COPYING "$webp_src"PATENTS; do
  printf '==== %s\n\n' "$file"
  cat "$file"
  printf '\n'
done >"$dir/LICENSES"

touch "$stamp"
