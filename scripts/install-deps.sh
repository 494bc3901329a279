#!/usr/bin/env bash
# Installs what building, playing and testing Lumora needs on Debian 12.
# Only packages that are missing are installed; run as root or with sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git        # compiler and build
  libsdl2-dev                                 # the window
  libx11-dev libxext-dev libxrender-dev       # the window: the X server scales the picture
  googletest libgtest-dev libbenchmark-dev    # tests and benchmarks
  libstb-dev libwebp-dev                      # picture files for lumora-slides
  clang libclang-rt-14-dev                    # fuzzing and sanitizer runtimes
  xvfb xauth xdotool x11-apps imagemagick     # the real-window test under a virtual display
  openbox                                     # ... with a window manager, for full screen
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
