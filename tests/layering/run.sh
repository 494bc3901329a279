#!/usr/bin/env bash
# The layering check on small planted trees: each case writes a few files,
# runs scripts/check-layering.sh on them and wants its verdict.
set -euo pipefail
check=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layering.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes FILE with one #include line per further argument.
put() {
    local file=$1
    shift
    mkdir -p "$(dirname "$file")"
    : >"$file"
    for header in "$@"; do echo "#include \"$header\"" >>"$file"; done
}

failures=0
# expect CASE STATUS TEXT [--build]: the check's status (of the link too, from
# CASE/build, with --build), and TEXT in its output ("" for none).
expect() {
    local name=$1 want=$2 text=$3 got=0 out options=()
    [[ ${4:-} == --build ]] && options=(--build "$work/$name/build")
    out=$("$check" "${options[@]}" "$work/$name" 2>&1) || got=$?
    if [[ $got -ne $want ]] || [[ -n $text && $out != *"$text"* ]]; then
        echo "FAIL $name: wanted status $want and \"$text\", got status $got:"
        echo "$out" | sed 's/^/    /'
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

t=$work/sound
put "$t/src/platform/platform.h"
put "$t/src/gfx/video.h" platform/platform.h
put "$t/src/game/entry.h" gfx/video.h shared/quit.h
put "$t/src/shared/quit.h"
put "$t/src/platform/headless/replay_main.cpp" game/entry.h platform/platform.h
put "$t/tools/slides/make.cpp" data/quiz_format.h screens/text_metrics.h platform/palette_png.h local.h
put "$t/src/data/quiz_format.h"
put "$t/src/screens/text_metrics.h"
put "$t/src/platform/palette_png.h"
expect sound 0 "layering: sound"

t=$work/reach_up
put "$t/src/game/game_loop.h"
put "$t/src/data/slide_file.cpp" shared/quit.h game/game_loop.h
put "$t/src/shared/quit.h"
expect reach_up 1 "src/data/slide_file.cpp:2: includes game/game_loop.h: game/ is above data/"

t=$work/circle
put "$t/src/gfx/text.h" data/font_file.h
put "$t/src/data/font_file.h" gfx/text.h
expect circle 1 "folders include each other in a circle"

t=$work/backend_to_backend
put "$t/src/platform/headless/headless.h"
put "$t/src/platform/sdl/keys.cpp" platform/headless/headless.h
expect backend_to_backend 1 "src/platform/sdl/keys.cpp:1: includes platform/headless/headless.h"

t=$work/machine_to_backend
put "$t/src/platform/sdl/sdl_backend.h"
put "$t/src/platform/machine/video.cpp" platform/sdl/sdl_backend.h
expect machine_to_backend 1 "src/platform/machine/video.cpp:1: includes platform/sdl/sdl_backend.h"

t=$work/not_a_main
put "$t/src/game/entry.h"
put "$t/src/platform/headless/backend.cpp" game/entry.h
expect not_a_main 1 "includes game/entry.h: game/ is above platform/"

t=$work/tool_reach
put "$t/src/game/game_state.h"
put "$t/src/screens/kit.h"
put "$t/tools/slides/layout.cpp" screens/kit.h
put "$t/tools/slides/names.cpp" game/game_state.h
expect tool_reach 1 "tools/slides/names.cpp:1: includes game/game_state.h: a tool uses only"

t=$work/unknown_folder
put "$t/src/extras/thing.cpp"
expect unknown_folder 1 "src/extras has no place in the layer order"

# ---- The link: small C libraries in a planted build, each folder's in
# BUILD/src/FOLDER/ (a backend's in BUILD/src/platform/BACKEND/), beside a
# program whose libraries are the system's.
cc=${CC:-cc}
# lib CASE FOLDER NAME CODE: CODE compiled into CASE/build/src/FOLDER/libNAME.a
lib() {
    local dir=$work/$1/build/src/$2
    mkdir -p "$dir" "$work/$1/src"
    printf '%s\n' "$4" >"$dir/$3.c"
    "$cc" -c -o "$dir/$3.o" "$dir/$3.c"
    ar rcs "$dir/lib$3.a" "$dir/$3.o"
    rm "$dir/$3.c" "$dir/$3.o"
    if [[ ! -e $work/$1/build/program ]]; then
        printf 'int main(void) { return 0; }\n' >"$work/$1/program.c"
        "$cc" -o "$work/$1/build/program" "$work/$1/program.c"
    fi
}
# A sound build: quit below everything, each backend defining what the
# folders above call, the C library for the rest.
sound_link() {
    lib "$1" shared quit '#include <stdlib.h>
void quit(int reason) { (void)reason; abort(); }'
    lib "$1" platform platform 'int pcFact(void) { return 18; }'
    lib "$1" platform/headless headless 'int pcFact(void); int readTicks(void) { return pcFact(); }'
    lib "$1" platform/sdl sdl 'int pcFact(void); int readTicks(void) { return 2 * pcFact(); }'
    lib "$1" gfx gfx 'int readTicks(void); int draw(void) { return readTicks(); }'
    lib "$1" game game 'int draw(void); int play(void) { return draw(); }'
}

sound_link link_sound
lib link_sound data data '#include <string.h>
void quit(int); void load(char* to, const char* from) { strcpy(to, from); quit(2); }'
expect link_sound 0 "includes and link" --build

sound_link link_reach_up
lib link_reach_up data data 'void endGame(int); void load(void) { endGame(2); }'
lib link_reach_up game ending 'void endGame(int reason) { (void)reason; }'
expect link_reach_up 1 "src/data/: uses endGame, defined in src/game/, not below src/data/" --build

sound_link link_nowhere
lib link_nowhere data data 'void missingThing(void); void load(void) { missingThing(); }'
expect link_nowhere 1 "src/data/: uses missingThing, defined in no folder below and in no system library" --build

sound_link link_backend_to_backend
lib link_backend_to_backend platform/sdl keys 'int headlessOnly(void); int key(void) { return headlessOnly(); }'
lib link_backend_to_backend platform/headless script 'int headlessOnly(void) { return 1; }'
expect link_backend_to_backend 1 "src/platform/sdl/: uses headlessOnly, defined in src/platform/headless/" --build

sound_link link_one_backend
lib link_one_backend platform/sdl window 'void showWindow(void) {}'
lib link_one_backend data data 'void showWindow(void); void load(void) { showWindow(); }'
expect link_one_backend 1 "src/data/: uses showWindow, defined only in src/platform/sdl/, not in every backend" --build

if [[ $failures -ne 0 ]]; then
    echo "$failures case(s) failed"
    exit 1
fi
