#!/usr/bin/env bash
# Fetches and unpacks Debian source packages at pinned versions, for the
# libraries the project builds itself: scripts/debian-source.sh DIR
# NAME=VERSION... leaves each in DIR/NAME-UPSTREAM (its Debian patches
# applied), downloading only those not there yet. Where apt has no deb-src
# line, the sources' index is fetched into DIR/apt with the machine's own deb
# lines turned into deb-src ones, so the machine's apt is left as it is and
# no root is needed. scripts/debian-source.sh --folder NAME=VERSION prints the
# name of the folder it unpacks to, for the scripts that build from it.
set -euo pipefail

# The folder NAME=VERSION unpacks to: NAME-UPSTREAM, the version without its
# epoch and Debian revision.
unpacked() {
  local name=${1%%=*} version=${1#*=}
  version=${version#*:}
  echo "$name-${version%-*}"
}
if [ "${1:-}" = --folder ]; then
  unpacked "${2:?usage: scripts/debian-source.sh --folder NAME=VERSION}"
  exit 0
fi

dir=$1
shift
cd "$dir"
missing=()
for source in "$@"; do
  [ -d "$(unpacked "$source")" ] || missing+=("$source")
done
[ ${#missing[@]} -gt 0 ] || exit 0

# apt as the machine has it, or over an index of Debian's sources of its own.
apt=(apt-get)
# As root apt hands its downloads to the _apt user, who cannot write here.
[ "$(id -u)" -ne 0 ] || apt+=(-o APT::Sandbox::User=root)
if ! "${apt[@]}" source --download-only --print-uris "${missing[0]}" >/dev/null 2>&1; then
  state="$PWD/apt"
  mkdir -p "$state/sources.list.d" "$state/lists/partial" "$state/cache/archives/partial"
  # One-line entries (/etc/apt/sources.list and *.list) and deb822 ones (*.sources).
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' \
    >"$state/sources.list" || true
  for file in /etc/apt/sources.list.d/*.sources; do
    if [ -e "$file" ]; then sed 's/^Types:.*/Types: deb-src/' "$file" >"$state/sources.list.d/$(basename "$file")"; fi
  done
  apt+=(-o Dir::Etc::SourceList="$state/sources.list" -o Dir::Etc::SourceParts="$state/sources.list.d"
        -o Dir::State::Lists="$state/lists" -o Dir::Cache="$state/cache" -o Debug::NoLocking=1)
  echo "Fetching the index of Debian's source packages into $state"
  "${apt[@]}" update -qq || true
  if ! "${apt[@]}" source --download-only --print-uris "${missing[0]}" >/dev/null 2>&1; then
    echo "debian-source.sh: apt finds no source package ${missing[0]}: add a deb-src line for Debian 12" \
         "(bookworm) to /etc/apt/sources.list, run apt-get update, then build again" >&2
    exit 1
  fi
fi
for source in "${missing[@]}"; do
  name=${source%%=*} version=${source#*=}
  folder=$(unpacked "$source")
  "${apt[@]}" source --download-only -qq "$source" >/dev/null
  # Unpacked beside, then moved, so that a stopped run leaves no half tree.
  rm -rf "$folder.part"
  dpkg-source --no-check -x "${name}_${version#*:}.dsc" "$folder.part" >/dev/null
  mv "$folder.part" "$folder"
done
