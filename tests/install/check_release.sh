#!/usr/bin/env bash
# The release number agrees everywhere it is shown: the three programs'
# --version, the catalogue entry, the change log and the package of the
# build, and (given WEB_BUILD) the browser page's metadata. All take it from
# the project's CMake version.
# Usage: check_release.sh BUILD_DIR [WEB_BUILD_DIR]
set -euo pipefail
build=$1
web=${2:-}
fail() { echo "check_release: $*" >&2; exit 1; }

release=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ $release =~ ^[0-9]+(\.[0-9]+)+$ ]] || fail "no release number in $build/CMakeCache.txt"

for program in lumora lumora-replay lumora-slides; do
  [ -x "$build/$program" ] || continue # a build without the window has no lumora
  said=$("$build/$program" --version) || fail "$program --version failed"
  [ "$said" = "$program $release" ] || fail "$program --version says '$said', not '$program $release'"
done
grep -m1 '<release ' "$build/metainfo/example.lumora.Lumora.metainfo.xml" | grep -q "version=\"$release\"" \
  || fail "the catalogue entry's latest release is not $release"
head -1 "$build/doc/changelog" | grep -q "^lumora ($release) " || fail "the change log's entry is not $release"
grep -qx "set(CPACK_PACKAGE_VERSION \"$release\")" "$build/CPackConfig.cmake" \
  || fail "the package's version is not $release"
if [ -n "$web" ]; then
  grep -qx "<meta name=\"lumora-release\" content=\"$release\">" "$web/index.html" \
    || fail "the page's metadata does not carry $release"
fi
echo "check_release: $release everywhere"
