#!/usr/bin/env bash
# Checks the folder layering from the #include lines:
#
#   shared < platform < gfx < data < input < screens < game
#
# A file in src/ may include headers of its own folder and of folders below
# it, never above. Inside platform/: the interface headers at its root, then
# machine/, then the backends (sdl/, headless/), none of which includes
# another. A program's main (a file named *main.cpp) may also include
# game/entry.h. Folders must not include each other in a circle. Tools
# (tools/) use from src/ only the quiz format, the palette PNG writer, the
# colour widening and the screens' text metrics and layout.
#
#   scripts/check-layering.sh [ROOT]   (ROOT: the tree to check, default this one)
#
# Prints each violation as FILE:LINE: reason; exit status 1 when there is any.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
order=(shared platform gfx data input screens game)
tool_allowed='^(data/[^/]+\.h|platform/palette_png\.h|platform/colour\.h|screens/text_metrics\.h|screens/layout\.h)$'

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
trap 'rm -f "$edges"' EXIT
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
            report "$rel:$line: includes $header: a tool uses only the quiz format, the palette PNG writer, the colour widening and the screens' text metrics and layout"
        done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/')
    done < <(find "$root/tools" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
fi

# Folders that include each other, directly or round a circle.
if [[ -s $edges ]] && ! sort -u "$edges" | tsort >/dev/null 2>&1; then
    loop=$(sort -u "$edges" | tsort 2>&1 >/dev/null | grep -v 'input contains a loop' | sed 's/^tsort: //' | tr '\n' ' ' || true)
    report "folders include each other in a circle: ${loop% }"
fi

if ((problems > 0)); then
    echo "layering: $problems problem(s)"
    exit 1
fi
echo "layering: sound (${order[*]})"
