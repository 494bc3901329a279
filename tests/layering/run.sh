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
put "$t/src/machine/video.cpp" platform/platform.h
put "$t/src/backends/headless/headless.h" platform/platform.h
put "$t/src/backends/headless/snap.cpp" snap.h backends/headless/headless.h machine/video.h
put "$t/src/backends/headless/snap.h"
put "$t/src/machine/video.h"
put "$t/src/gfx/video.h" platform/platform.h
put "$t/src/game/entry.h" gfx/video.h shared/quit.h
put "$t/src/shared/quit.h"
put "$t/src/programs/replay_main.cpp" game/entry.h backends/headless/headless.h platform/platform.h
put "$t/src/programs/lumora.cpp" game/entry.h
put "$t/tools/slides/make.cpp" data/quiz_format.h screens/text_metrics.h platform/palette_png.h local.h
put "$t/src/data/quiz_format.h"
put "$t/src/screens/text_metrics.h"
put "$t/src/platform/palette_png.h"
expect sound 0 "layering: src/ sound"

# case | file | its includes ... | the verdict wanted: each fails
violations=(
    "reach_up|src/data/slide_file.cpp|shared/quit.h game/game_loop.h|src/data/slide_file.cpp:2: includes game/game_loop.h: game/ is above data/"
    "game_to_program|src/game/entry.cpp|programs/options.h|src/game/entry.cpp:1: includes programs/options.h: programs/ is above game/"
    "main_outside_programs|src/backends/headless/replay_main.cpp|game/entry.h|includes game/entry.h: game/ is above backends/headless/"
    "backend_to_game|src/backends/headless/backend.cpp|game/entry.h|includes game/entry.h: game/ is above backends/headless/"
    "backend_to_backend|src/backends/sdl/keys.cpp|backends/headless/headless.h|src/backends/sdl/keys.cpp:1: includes backends/headless/headless.h: backends/headless/ stands beside backends/sdl/"
    "machine_to_backend|src/machine/video.cpp|backends/sdl/sdl_backend.h|src/machine/video.cpp:1: includes backends/sdl/sdl_backend.h: backends/sdl/ is above machine/"
    "seam_to_machine|src/platform/platform.h|machine/clock.h|src/platform/platform.h:1: includes machine/clock.h: machine/ is above platform/"
    "beside_the_backends|src/backends/common.cpp||src/backends/common.cpp: folder src/backends has no place in the layer order"
    "unknown_folder|src/extras/thing.cpp||src/extras/thing.cpp: folder src/extras has no place in the layer order"
    "tool_reach|tools/slides/names.cpp|game/game_state.h|tools/slides/names.cpp:1: includes game/game_state.h: a tool uses only"
)
for entry in "${violations[@]}"; do
    IFS='|' read -r name file headers text <<<"$entry"
    # shellcheck disable=SC2086
    put "$work/$name/$file" $headers
    for header in $headers; do [[ -e $work/$name/src/$header ]] || put "$work/$name/src/$header"; done
    expect "$name" 1 "$text"
done

t=$work/circle
put "$t/src/gfx/text.h" data/font_file.h
put "$t/src/data/font_file.h" gfx/text.h
expect circle 1 "folders include each other in a circle"

# lumora-slides' folders, and the maker's module above the two it compiles.
t=$work/slides_sound
put "$t/tools/lumora-slides/picture/picture.h"
put "$t/tools/lumora-slides/decoders/png_picture.cpp" picture/picture.h
put "$t/tools/lumora-slides/pipeline/fit.h" picture/picture.h
put "$t/tools/lumora-slides/commands/make.cpp" decoders/png_picture.cpp pipeline/fit.h
put "$t/tools/lumora-maker/maker_api.cpp" picture/picture.h pipeline/fit.h
expect slides_sound 0 "layering: tools/lumora-slides/ sound (picture < decoders < pipeline < commands)"

t=$work/slides_reach_up
put "$t/tools/lumora-slides/pipeline/fit.h"
put "$t/tools/lumora-slides/decoders/png_picture.cpp" pipeline/fit.h
expect slides_reach_up 1 "tools/lumora-slides/decoders/png_picture.cpp:1: includes pipeline/fit.h: pipeline/ is above decoders/"

t=$work/slides_maker_decoder
put "$t/tools/lumora-slides/decoders/gif_picture.h"
put "$t/tools/lumora-maker/maker_api.cpp" decoders/gif_picture.h
expect slides_maker_decoder 1 "tools/lumora-maker/maker_api.cpp:1: includes decoders/gif_picture.h: the maker's module uses only"

t=$work/slides_loose_file
put "$t/tools/lumora-slides/stray.cpp"
expect slides_loose_file 1 "tools/lumora-slides/stray.cpp: folder tools/lumora-slides has no place in the layer order"

# ---- The link: small C libraries in a planted build, each folder's in
# BUILD/src/FOLDER/ (a backend's in BUILD/src/backends/BACKEND/), beside a
# program whose libraries are the system's.
cc=${CC:-cc}
# lib CASE FOLDER NAME CODE: CODE compiled into CASE/build/src/FOLDER/libNAME.a.
# The cases share most of their libraries and the program: each is compiled
# once, in made/, and copied while its code stays the same.
lib() {
    local dir=$work/$1/build/src/$2 made=$work/made/${2//\//_}
    mkdir -p "$dir" "$work/$1/src" "$made"
    if [[ ! -e $made/lib$3.a || $(<"$made/$3.c") != "$4" ]]; then
        printf '%s\n' "$4" >"$made/$3.c"
        "$cc" -c -o "$made/$3.o" "$made/$3.c"
        rm -f "$made/lib$3.a"
        ar rcs "$made/lib$3.a" "$made/$3.o"
    fi
    cp "$made/lib$3.a" "$dir/"
    if [[ ! -e $work/made/program ]]; then
        printf 'int main(void) { return 0; }\n' >"$work/made/program.c"
        "$cc" -o "$work/made/program" "$work/made/program.c"
    fi
    [[ -e $work/$1/build/program ]] || cp "$work/made/program" "$work/$1/build/"
}
# A sound build: quit below everything, each backend defining what the
# folders above call, the C library for the rest.
sound_link() {
    lib "$1" shared quit '#include <stdlib.h>
void quit(int reason) { (void)reason; abort(); }'
    lib "$1" platform platform 'int pcFact(void) { return 18; }'
    lib "$1" backends/headless headless 'int pcFact(void); int readTicks(void) { return pcFact(); }'
    lib "$1" backends/sdl sdl 'int pcFact(void); int readTicks(void) { return 2 * pcFact(); }'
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
lib link_backend_to_backend backends/sdl keys 'int headlessOnly(void); int key(void) { return headlessOnly(); }'
lib link_backend_to_backend backends/headless script 'int headlessOnly(void) { return 1; }'
expect link_backend_to_backend 1 "src/backends/sdl/: uses headlessOnly, defined in src/backends/headless/" --build

sound_link link_one_backend
lib link_one_backend backends/sdl window 'void showWindow(void) {}'
lib link_one_backend data data 'void showWindow(void); void load(void) { showWindow(); }'
expect link_one_backend 1 "src/data/: uses showWindow, defined only in src/backends/sdl/, not in every folder beside it" --build

# lumora-slides' libraries lie in BUILD/tools/lumora-slides/FOLDER/.
slides_lib() { lib "$1" "../tools/lumora-slides/$2" "$3" "$4"; }

sound_link slides_link_sound
slides_lib slides_link_sound picture picture 'void layOnBlack(void) {}'
slides_lib slides_link_sound decoders png 'void layOnBlack(void); void loadPng(void) { layOnBlack(); }'
expect slides_link_sound 0 "includes and link" --build

sound_link slides_link_reach_up
slides_lib slides_link_reach_up picture picture 'void makeSlides(void); void layOnBlack(void) { makeSlides(); }'
slides_lib slides_link_reach_up commands make 'void makeSlides(void) {}'
expect slides_link_reach_up 1 "tools/lumora-slides/picture/: uses makeSlides, defined in tools/lumora-slides/commands/, not below tools/lumora-slides/picture/" --build

if [[ $failures -ne 0 ]]; then
    echo "$failures case(s) failed"
    exit 1
fi
