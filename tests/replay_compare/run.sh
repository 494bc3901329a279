#!/usr/bin/env bash
# Runs the same replay scripts on two builds and compares every byte of what
# they give: standard output, standard error, exit status and each snap.
#
#   tests/replay_compare/run.sh BUILD_BEFORE BUILD_AFTER
#
# Each build folder needs lumora-replay and SMALL.FNT (and LETTERS.FNT, where
# the build makes one, goes beside it). Both builds play the
# same quiz files, taken from the first build (its SAMPLE.LUM), so a change in
# lumora-slides cannot hide or fake a change in the program. Exit status 0
# when everything matches, 1 on any difference (each one is named).
set -euo pipefail
if [[ $# -ne 2 ]]; then
    echo "usage: $0 BUILD_BEFORE BUILD_AFTER" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
before=$(cd "$1" && pwd)
after=$(cd "$2" && pwd)
for build in "$before" "$after"; do
    for file in lumora-replay SMALL.FNT; do
        [[ -e $build/$file ]] || { echo "$build/$file is missing" >&2; exit 2; }
    done
done
[[ -e $before/SAMPLE.LUM ]] || { echo "$before/SAMPLE.LUM is missing" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each build's program runs from a folder of its own with an empty data
# folder beside it, as an installed game without its font: a build tree's
# program would find SMALL.FNT beside itself and hide the case without one.
mkdir -p "$work/share/lumora"
for side in before after; do
    mkdir -p "$work/bin-$side"
    [[ $side == before ]] && build=$before || build=$after
    cp "$build/lumora-replay" "$work/bin-$side/"
done

# The quiz files every case can name.
quiz=$work/quiz
mkdir -p "$quiz"
cp "$before/SAMPLE.LUM" "$quiz/QUIZ.LUM"
cp "$before/SAMPLE.LUM.INF" "$quiz/QUIZ.LUM.INF"
cp "$before/SAMPLE.LUM" "$quiz/NOINFO.LUM"
head -c 120000 "$before/SAMPLE.LUM" >"$quiz/SHORT.LUM"
{ printf 'LOAX\0'; tail -c +6 "$before/SAMPLE.LUM"; } >"$quiz/NOTQUIZ.LUM"
# A title, names and info lines that fill their fields, without terminators.
repeat() { printf "%${2}s" "" | tr ' ' "$1"; }
cp "$quiz/QUIZ.LUM" "$quiz/FULL.LUM"
overwrite() { printf '%s' "$2" | dd of="$quiz/FULL.LUM" bs=1 seek="$1" conv=notrunc status=none; }
overwrite 5 "$(repeat T 30)"
for i in $(seq 0 19); do
    overwrite $((35 + i * 16800 + 16768)) "$(printf 'Name%02d' "$i")$(repeat x 26)"
done
repeat L 3360 >"$quiz/FULL.LUM.INF"

# name | replay options | script | program arguments
cases=(
    "keyboard_game|--clock 1000|keyboard_game|QUIZ.LUM"
    "keyboard_game_midnight|--clock 86395|keyboard_game|QUIZ.LUM"
    "mouse_game|--clock 5000|mouse_game|QUIZ.LUM"
    "mouse_game_full_fields|--clock 777|mouse_game|FULL.LUM"
    "no_mouse|--no-mouse|no_mouse|QUIZ.LUM"
    "no_info|--clock 42|no_info|NOINFO.LUM"
    "short_file||no_info|SHORT.LUM"
    "close_text||close_text|QUIZ.LUM"
    "used_up||used_up|QUIZ.LUM"
    "usage||used_up|"
    "too_many_arguments||used_up|QUIZ.LUM QUIZ.LUM"
    "missing_slide_file||used_up|MISSING.LUM"
    "not_a_slide_file||used_up|NOTQUIZ.LUM"
    "no_font||used_up|QUIZ.LUM"
)

run_case() { # build name options script args -> $work/<side>/<name>/
    local build=$1 side=$2 name=$3 options=$4 script=$5 args=$6
    local program=$work/bin-$side/lumora-replay
    local dir=$work/$side/$name
    mkdir -p "$dir"
    cp "$quiz"/* "$dir/"
    if [[ $name != no_font ]]; then
        cp "$build/SMALL.FNT" "$dir/"
        [[ ! -e $build/LETTERS.FNT ]] || cp "$build/LETTERS.FNT" "$dir/"
    fi
    local inputs
    inputs=$(ls "$dir")
    local status=0
    # shellcheck disable=SC2086
    (cd "$dir" && timeout 120 "$program" $options "$here/scripts/$script.script" $args \
        </dev/null >"$work/$side/$name.out" 2>"$work/$side/$name.err") || status=$?
    echo "$status" >"$work/$side/$name.status"
    # A message may name the run's folder, which differs between the sides.
    sed -i -e "s|$dir|RUN|g" "$work/$side/$name.err"
    # Only what the run made is compared; the inputs are the same by construction.
    for input in $inputs; do rm -f "$dir/$input"; done
}

differences=0
# Two snaps are the same when their bytes are, or when they hold the same
# palette and the same picture, as when only the PNG encoder's compression
# differs. Each snap's palette chunk follows its header (bytes 34 to 813).
same_snap() {
    cmp -s "$1" "$2" && return 0
    convert "$1" "rgb:$work/before.rgb" && convert "$2" "rgb:$work/after.rgb" && [[ -s $work/before.rgb ]] || return 1
    cmp -s <(head -c 813 "$1" | tail -c +34) <(head -c 813 "$2" | tail -c +34) && cmp -s "$work/before.rgb" "$work/after.rgb"
}
for entry in "${cases[@]}"; do
    IFS='|' read -r name options script args <<<"$entry"
    run_case "$before" before "$name" "$options" "$script" "$args"
    run_case "$after" after "$name" "$options" "$script" "$args"
    for part in out err status; do
        if ! cmp -s "$work/before/$name.$part" "$work/after/$name.$part"; then
            echo "$name: standard $part differs" | sed 's/standard status/exit status/'
            differences=$((differences + 1))
        fi
    done
    if ! diff -q <(ls "$work/before/$name") <(ls "$work/after/$name") >/dev/null; then
        echo "$name: the snaps made differ in name or number"
        differences=$((differences + 1))
    fi
    snaps=0
    for snap in "$work/before/$name"/*; do
        [[ -e $snap ]] || continue
        snaps=$((snaps + 1))
        other=$work/after/$name/$(basename "$snap")
        if [[ ! -e $other ]] || ! same_snap "$snap" "$other"; then
            echo "$name: $(basename "$snap") differs"
            differences=$((differences + 1))
        fi
    done
    printf '%-26s status %s, %d snaps\n' "$name" "$(cat "$work/before/$name.status")" "$snaps"
done

if [[ $differences -ne 0 ]]; then
    echo "replays differ: $differences difference(s)"
    exit 1
fi
echo "replays identical"
