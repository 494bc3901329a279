#!/usr/bin/env bash
# Installs what Lumora needs on Debian 12, for one purpose:
#   scripts/install-deps.sh play      building and playing (the default)
#   scripts/install-deps.sh package   ... and making the Debian package
#   scripts/install-deps.sh test      ... and running every test
#   scripts/install-deps.sh bench     ... and the benchmarks' pictures and tools
# Only packages that are missing are installed; run as root or with sudo.
set -euo pipefail
purpose=${1:-play}

play=(
  build-essential cmake pkg-config            # compiler and build
  dpkg-dev                                    # ... the maker page's libraries, from Debian's sources
  libsdl2-dev                                 # the window
  libx11-dev libxext-dev libxrender-dev       # the window: the X server scales the picture
  libstb-dev libwebp-dev zlib1g-dev           # picture files for lumora-slides (zlib: TIFF)
  libspng-dev libturbojpeg0-dev libgif-dev    # ... PNG, JPEG and GIF
  liblcms2-dev libavif-dev                    # ... colour profiles, AVIF
  librsvg2-bin                                # the icon's pictures, drawn from its SVG source
  libboost-dev libboost-system-dev            # the class game's server: HTTP and WebSocket (Beast, Asio)
  nlohmann-json3-dev libqrencode-dev          # ... its messages, and the QR code to join by
)
package=(
  lintian                                     # checks the package
  emscripten                                  # ... which holds the web player
)
test=(
  googletest libgtest-dev libbenchmark-dev    # tests and benchmarks
  libjpeg62-turbo-dev                         # ... CMYK JPEGs written by the tests
  clang libclang-rt-14-dev                    # fuzzing and sanitizer runtimes
  xvfb xauth xdotool x11-apps x11-utils       # the real-window test under a virtual display
  libxdamage-dev                              # ... which reads the window when it is drawn into
  imagemagick                                 # TIFF pictures and icon sizes the tests check
  openbox                                     # ... with a window manager, for full screen
  desktop-file-utils appstream mandoc         # the installed menu entries, catalogue entry, manual pages
  shared-mime-info                            # ... and the slide file type
  debootstrap                                 # a fresh Debian root to install the package in
  devscripts                                  # hardening-check, on the package's programs
  poppler-utils                               # the maker page's print-out, read back from its PDF
)
bench=(
  mate-backgrounds                            # the photographs the benchmarks make their pictures from
  pngquant time                               # bench/make's reference quantiser, and peak memory
  libvips-tools butteraugli                   # the peer pipeline's resizer, and a perceptual measure
)

# The class game's pages are bundled with npm's esbuild (and the browser
# tests run on Node.js): Debian's only where no other one is installed.
command -v node >/dev/null || play+=(nodejs)
command -v npm >/dev/null || play+=(npm)

case "$purpose" in
  play) wanted=("${play[@]}") ;;
  package)
    wanted=("${play[@]}" "${package[@]}") # emscripten runs on play's Node.js too
    ;;
  test|bench)
    wanted=("${play[@]}" "${package[@]}" "${test[@]}")
    [ "$purpose" = test ] || wanted+=("${bench[@]}")
    ;;
  *) echo "usage: scripts/install-deps.sh [play|package|test|bench]" >&2; exit 2 ;;
esac

missing=()
for name in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" || missing+=("$name")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
# Other installs may hold the package manager's lock: wait for it.
apt=(apt-get -o DPkg::Lock::Timeout=900)
"${as_root[@]}" "${apt[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
