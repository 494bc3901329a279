#!/usr/bin/env bash
# Checks the folder layering from the #include lines and, given a build,
# from the link:
#
#   shared < platform < gfx < data < input < screens < game
#
# A file in src/ may include headers of its own folder and of folders below
# it, never above. Inside platform/: the interface headers at its root, then
# machine/, then the backends (sdl/, headless/), none of which includes
# another. A program's main (a file named *main.cpp) may also include
# game/entry.h. Folders must not include each other in a circle. Tools
# (tools/) use from src/ only the quiz format, the palette PNG writer, the
# colour widening and the screens' text metrics, layout and colours.
#
# The link: every symbol a folder's libraries (BUILD/src/FOLDER/*.a) leave
# undefined is defined in that folder, in a folder below it, or in a system
# library (those the programs in BUILD load, the compiler's own, and what the
# programs carry linked in). In platform/ each backend's libraries (the
# machine in them) lie in BUILD/src/platform/BACKEND/ and are checked, each
# with the platform's own, as one; the folders above may count only on what
# every backend defines.
#
#   scripts/check-layering.sh [--build BUILD] [ROOT]   (ROOT: the tree to check, default this one)
#
# Prints each violation as FILE:LINE: reason; exit status 1 when there is any.
set -euo pipefail
build=""
if [[ ${1:-} == --build ]]; then
    build=$(cd "$2" && pwd) # absolute, as the build's own list of archives names them
    shift 2
fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
order=(shared platform gfx data input screens game)
tool_allowed='^(data/[^/]+\.h|platform/palette_png\.h|platform/colour\.h|screens/text_metrics\.h|screens/layout\.h|screens/colours\.h)$'

rank_of() { # folder -> its place in the order, or nothing when it has none
    local i
    for i in "${!order[@]}"; do
        if [[ ${order[$i]} == "$1" ]]; then echo "$i"; fi
    done
    return 0
}
platform_rank() { # platform part -> 0 root, 1 machine, 2 a backend
    case $1 in "") echo 0 ;; machine) echo 1 ;; *) echo 2 ;; esac
}
part_of() { # path below src/ -> "folder sub" (sub only for platform)
    local folder=${1%%/*} rest=${1#*/} sub=""
    if [[ $folder == platform && $rest == */* ]]; then sub=${rest%%/*}; fi
    echo "$folder $sub"
}

problems=0
edges=$(mktemp)
symbols=$(mktemp -d)
trap 'rm -f "$edges"; rm -rf "$symbols"' EXIT
report() { echo "$1"; problems=$((problems + 1)); }

while IFS= read -r -d '' file; do
    rel=${file#"$root"/}
    from=${rel#src/}
    read -r folder sub <<<"$(part_of "$from")" || true
    own=$(rank_of "$folder")
    if [[ -z $own ]]; then
        report "$rel: folder src/$folder has no place in the layer order (${order[*]})"
        continue
    fi
    while IFS=: read -r line header; do
        [[ -e $root/src/$header ]] || continue # a header of the folder's own (none in src/)
        read -r to tosub <<<"$(part_of "$header")" || true
        target=$(rank_of "$to")
        if [[ -z $target ]]; then
            report "$rel:$line: includes $header from src/$to, which has no place in the layer order"
            continue
        fi
        # A program's main stands outside the layers: it starts the game.
        if [[ $(basename "$rel") == *main.cpp && $header == game/entry.h ]]; then continue; fi
        if [[ $to != "$folder" ]]; then echo "$folder $to" >>"$edges"; fi
        if ((target > own)); then
            report "$rel:$line: includes $header: $to/ is above $folder/ (order: ${order[*]})"
        elif [[ $to == platform && $folder == platform ]]; then
            a=$(platform_rank "$sub") b=$(platform_rank "$tosub")
            if ((b > a)) || { ((a == 2 && b == 2)) && [[ $sub != "$tosub" ]]; }; then
                report "$rel:$line: includes $header: platform/${tosub}/ is not below platform/${sub:-}${sub:+/} (interface < machine < each backend)"
            fi
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/')
done < <(find "$root/src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [[ -d $root/tools ]]; then
    while IFS= read -r -d '' file; do
        rel=${file#"$root"/}
        while IFS=: read -r line header; do
            [[ -e $root/src/$header ]] || continue
            [[ $header =~ $tool_allowed ]] && continue
            report "$rel:$line: includes $header: a tool uses only the quiz format, the palette PNG writer, the colour widening and the screens' text metrics, layout and colours"
        done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/')
    done < <(find "$root/tools" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
fi

# Folders that include each other, directly or round a circle.
if [[ -s $edges ]] && ! sort -u "$edges" | tsort >/dev/null 2>&1; then
    loop=$(sort -u "$edges" | tsort 2>&1 >/dev/null | grep -v 'input contains a loop' | sed 's/^tsort: //' | tr '\n' ' ' || true)
    report "folders include each other in a circle: ${loop% }"
fi

# ---- The link -------------------------------------------------------------------

defined() { # nm -P lines -> the names defined (without a version), one a line, sorted
    awk 'NF >= 2 && $2 !~ /^[Uwv]$/ && $2 ~ /^[A-Za-z]$/ { sub(/@.*/, "", $1); print $1 }' | sort -u
}
undefined() {
    awk 'NF >= 2 && $2 == "U" { print $1 }' | sort -u
}
symbols_of() { # archives... -> nm -P lines of their global symbols
    local archive
    for archive in "$@"; do nm -P -g "$archive" 2>/dev/null || true; done
}
pretty() { c++filt 2>/dev/null || cat; }

# The archives in a folder (find's options follow), only those the build
# names as its own when it lists them: an incremental tree keeps old ones.
archives() {
    local dir=$1
    shift
    if [[ -e $build/layering-archives.txt ]]; then
        find "$dir" "$@" -name '*.a' | sort | grep -Fx -f "$build/layering-archives.txt" || true
    else
        find "$dir" "$@" -name '*.a' | sort
    fi
}

# The units to check: "rank|name|archives..." (a backend is one with the platform's own).
link_units() {
    local rank folder dir part
    for rank in "${!order[@]}"; do
        folder=${order[$rank]}
        dir=$build/src/$folder
        [[ -d $dir ]] || continue
        mapfile -t own < <(archives "$dir" -maxdepth 1)
        mapfile -t parts < <(archives "$dir" -mindepth 2 -maxdepth 2 | xargs -r -n1 dirname | sort -u)
        if ((${#parts[@]} == 0)); then
            ((${#own[@]} > 0)) && echo "$rank|src/$folder/|${own[*]}"
        else
            for part in "${parts[@]}"; do
                echo "$rank|src/$folder/${part#"$dir"/}/|${own[*]} $(archives "$part" -maxdepth 1 | tr '\n' ' ')"
            done
        fi
    done
}

check_link() {
    local programs library file units rank name archives
    # The system: shared libraries the programs load, the compiler's start
    # files and helpers, and whatever the programs themselves define.
    mapfile -t programs < <(find "$build" -maxdepth 1 -type f -executable | sort)
    {
        for file in "${programs[@]}"; do
            ldd "$file" 2>/dev/null | awk '$2 == "=>" && $3 ~ /^\// { print $3 } $1 ~ /^\// { print $1 }'
        done | sort -u | while read -r library; do nm -P -D --defined-only "$library" 2>/dev/null || true; done
        for file in crt1.o Scrt1.o crti.o crtn.o crtbegin.o crtbeginS.o crtend.o crtendS.o libgcc.a libgcc_eh.a; do
            file=$("${CXX:-c++}" -print-file-name="$file" 2>/dev/null) || continue
            [[ -e $file ]] && { nm -P -g "$file" 2>/dev/null || true; }
        done
        for file in "${programs[@]}"; do nm -P "$file" 2>/dev/null || true; done
    } | defined >"$symbols/system"
    units=$(link_units)
    if [[ -z $units ]]; then
        report "$build: no libraries under src/ to check the link of"
        return
    fi
    # What each unit defines; a folder offers the folders above what all its units define.
    while IFS='|' read -r rank name archives; do
        # shellcheck disable=SC2086
        symbols_of $archives >"$symbols/$rank.${name//\//_}.nm"
    done <<<"$units"
    for rank in "${!order[@]}"; do
        local first=1
        : >"$symbols/offers.$rank"
        for file in "$symbols/$rank".*.nm; do
            [[ -e $file ]] || continue
            if ((first)); then
                defined <"$file" >"$symbols/offers.$rank"
                first=0
            else
                comm -12 "$symbols/offers.$rank" <(defined <"$file") >"$symbols/common" && mv "$symbols/common" "$symbols/offers.$rank"
            fi
        done
    done
    while IFS='|' read -r rank name archives; do
        defined <"$symbols/$rank.${name//\//_}.nm" >"$symbols/$rank.${name//\//_}.defs"
    done <<<"$units"
    while IFS='|' read -r rank name archives; do
        local unit=$symbols/$rank.${name//\//_} other symbol why
        { cat "$unit.defs"; for ((below = 0; below < rank; ++below)); do cat "$symbols/offers.$below"; done; } |
            sort -u >"$symbols/reach"
        undefined <"$unit.nm" | comm -23 - "$symbols/reach" >"$symbols/left"
        # Whatever a folder above (or another backend) defines is a reach up;
        # what one backend below defines but not every one links with it alone.
        while IFS='|' read -r other_rank other_name _; do
            [[ $other_name != "$name" ]] || continue
            if ((other_rank >= rank)); then
                why="defined in $other_name, not below $name (order: ${order[*]})"
            else
                why="defined only in $other_name, not in every backend"
            fi
            other=$symbols/$other_rank.${other_name//\//_}.defs
            while IFS= read -r symbol; do
                report "$name: uses $(pretty <<<"$symbol"), $why"
            done < <(comm -12 "$symbols/left" "$other")
            comm -23 "$symbols/left" "$other" >"$symbols/rest" && mv "$symbols/rest" "$symbols/left"
        done <<<"$units"
        while IFS= read -r symbol; do
            report "$name: uses $(pretty <<<"$symbol"), defined in no folder below and in no system library"
        done < <(comm -23 "$symbols/left" "$symbols/system")
    done <<<"$units"
}
[[ -n $build ]] && check_link

if ((problems > 0)); then
    echo "layering: $problems problem(s)"
    exit 1
fi
echo "layering: sound (${order[*]})${build:+, includes and link}"
