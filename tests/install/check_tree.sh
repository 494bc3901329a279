#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what lands there: every
# file in its place, the menu entries, catalogue entry and manual pages valid,
# the slide file type known by its magic, the icon's pictures at their sizes.
# Usage: check_tree.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check_tree: $*" >&2; exit 1; }

prefix=$scratch/usr
cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  bin/lumora bin/lumora-replay bin/lumora-slides bin/lumora-class
  share/lumora/class-pages/pupil.html share/lumora/class-pages/pupil.js share/lumora/class-pages/teacher.html
  share/lumora/class-pages/teacher.js share/lumora/class-pages/class.css share/lumora/class-pages/favicon.svg
  share/lumora/SMALL.FNT share/lumora/LETTERS.FNT share/lumora/quizzes/SAMPLE.LUM share/lumora/quizzes/SAMPLE.LUM.INF
  share/applications/lumora.desktop share/applications/lumora-open.desktop share/applications/lumora-class.desktop
  share/mime/packages/lumora.xml
  share/metainfo/example.lumora.Lumora.metainfo.xml
  share/icons/hicolor/scalable/apps/lumora.svg
  share/man/man6/lumora.6.gz share/man/man1/lumora-slides.1.gz share/man/man1/lumora-replay.1.gz
  share/man/man1/lumora-class.1.gz
  share/doc/lumora/README.md share/doc/lumora/LICENSE share/doc/lumora/copyright share/doc/lumora/changelog.gz
)
while IFS= read -r guide; do expected+=("share/doc/lumora/$guide"); done \
  < <(cd "$2" && find docs -maxdepth 1 -type f \( -name '*.md' -o -name '*.png' -o -name '*.jpg' \) | sort)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x${size}/apps/lumora.png"); done
# A tree the package was made of (scripts/package.sh) also installs the web
# player's page folder it names, and the quiz maker's menu entry.
web_player=$(sed -n 's/^LUMORA_WEB_PLAYER:[A-Z]*=//p' "$build/CMakeCache.txt")
if [ -n "$web_player" ]; then
  expected+=(share/applications/lumora-maker.desktop)
  for file in "$web_player"/*; do expected+=("share/lumora/web/${file##*/}"); done
fi

# Exactly the expected files, nothing more.
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) \
  || fail "the installed files differ from the expected ones (< expected, > installed)"
for program in lumora lumora-replay lumora-slides lumora-class; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done

desktop-file-validate "$prefix"/share/applications/*.desktop || fail "a desktop entry is not valid"
grep -qx 'Exec=lumora SAMPLE.LUM' "$prefix/share/applications/lumora.desktop" \
  || fail "the menu entry does not start the sample quiz"
grep -qx 'NoDisplay=true' "$prefix/share/applications/lumora-open.desktop" \
  || fail "the entry that opens slide files shows in the menu"
grep -qx 'Exec=lumora %f' "$prefix/share/applications/lumora-open.desktop" \
  || fail "the entry that opens slide files does not pass the file"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >/dev/null \
  || fail "the metainfo is not valid: $(appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml)"
for page in "$prefix"/share/man/man*/*.gz; do
  gzip -dc "$page" | mandoc -Tlint -W warning || fail "${page##*/} has warnings"
done

# The slide file type: known by the magic "LOAR" and its zero byte at offset 0,
# and by the .lum extension.
XDG_DATA_DIRS=$prefix/share update-mime-database "$prefix/share/mime"
[ -f "$prefix/share/mime/application/x-lumora-slides.xml" ] || fail "the slide file type is not in the database"
grep -Eq '^[0-9]+:application/x-lumora-slides:\*\.lum$' "$prefix/share/mime/globs2" || fail "no .lum extension"
# The compiled rule: offset 0, a 5-byte value, "LOAR" and the zero byte.
od -An -tx1 -v "$prefix/share/mime/magic" | tr -d ' \n' | grep -q '3e303d00054c4f415200' \
  || fail "the compiled magic is not LOAR and its zero byte at offset 0"
head -c 5 "$build/SAMPLE.LUM" | od -An -tx1 | tr -d ' \n' | grep -qx '4c4f415200' \
  || fail "the sample quiz does not start with the magic"

for size in "${sizes[@]}"; do
  got=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/lumora.png")
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
# The installed program finds the data folder beside its own folder.
"$prefix/bin/lumora-replay" --help >/dev/null || fail "the installed lumora-replay does not run"
"$prefix/bin/lumora" --help | grep -qx "The data folder: \"$(cd "$prefix" && pwd -P)/share/lumora\"" \
  || fail "the installed lumora does not name its data folder $prefix/share/lumora"
grep -qx 'Name=Lumora class game' "$prefix/share/applications/lumora-class.desktop" \
  || fail "the class game's menu entry is not named Lumora class game"
# The installed class game finds its pages in the data folder: started
# without a quiz it serves the teacher's screen, which asks for one.
exec {class_out}< <(XDG_STATE_HOME=$scratch/state timeout 20 "$prefix/bin/lumora-class" --no-browser --port 0 2>&1)
class=$!
port=""
while IFS= read -r -t 20 line <&"$class_out"; do
  if [[ $line =~ ^"Teacher's screen: http://127.0.0.1:"([0-9]+)/ ]]; then port=${BASH_REMATCH[1]}; break; fi
done
page=$(curl -sf "http://127.0.0.1:$port/teacher" || true)
kill "$class" 2>/dev/null || true
exec {class_out}<&-
grep -q 'Choose a quiz' <<<"$page" || fail "the installed lumora-class does not serve the teacher's screen"
# The README's links and the guides' links among themselves lead to installed
# files (a guide's links to the manual pages' and benchmarks' sources serve
# the source tree, where the installed pages are `man PROGRAM`).
docs=$prefix/share/doc/lumora
for file in "$docs"/README.md "$docs"/docs/*.md; do
  while IFS= read -r target; do
    [[ $file == */docs/* && $target == ../* && $target != ../README.md ]] && continue
    [ -e "$(dirname "$file")/$target" ] || fail "${file#"$docs"/} links to $target, which is not installed"
  done < <(grep -o '](\([^)#:]*\)[)#]' "$file" | sed 's/^](//; s/.$//' | grep -v '^$' || true)
done
echo "check_tree: the installed tree is complete and valid"
