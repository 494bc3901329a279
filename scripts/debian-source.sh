#!/usr/bin/env bash
# Fetches and unpacks Debian source packages at pinned versions, for the
# libraries the project builds itself: scripts/debian-source.sh DIR
# NAME=VERSION... leaves each in DIR/NAME-UPSTREAM (its Debian patches
# applied), downloading only those not there yet. Adds a deb-src line for
# Debian's archive to apt's sources when there is none.
set -euo pipefail

dir=$1
shift
cd "$dir"
missing=()
for source in "$@"; do
  name=${source%%=*} version=${source#*=}
  upstream=${version#*:}
  [ -d "$name-${upstream%-*}" ] || missing+=("$source")
done
[ ${#missing[@]} -gt 0 ] || exit 0

if ! apt-get source --download-only --print-uris "${missing[0]}" >/dev/null 2>&1; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  echo "Adding Debian's source packages to apt's sources"
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    "${as_root[@]}" tee /etc/apt/sources.list.d/lumora-debian-src.sources >/dev/null
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
fi
for source in "${missing[@]}"; do
  name=${source%%=*} version=${source#*=}
  upstream=${version#*:}
  upstream=${upstream%-*}
  apt-get source --download-only "$source" >/dev/null 2>&1 || apt-get source --download-only "$source"
  # Unpacked beside, then moved, so that a stopped run leaves no half tree.
  rm -rf "$name-$upstream.part"
  dpkg-source --no-check -x "${name}_${version#*:}.dsc" "$name-$upstream.part" >/dev/null
  mv "$name-$upstream.part" "$name-$upstream"
done
