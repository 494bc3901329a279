#!/usr/bin/env bash
# Checks the folder layering of each tree (src/, tools/lumora-slides/) from
# the #include lines and, given a build, from the link. Each tree's layers
# are a list below (src_layers, tools_lumora_slides_layers), bottom first;
# the check prints them.
#
# A file may include headers of its own layer and of layers below it, never
# above. An entry "group/*" stands for each folder in group/, side by side
# (the backends): none includes another. Folders must not include each other in a circle. A header
# is named from the tree's root ("gfx/text.h") or from the including file's
# own folder. Tools (tools/) use from src/ only the quiz format, the palette
# PNG writer, the colour widening, the screens' text metrics, layout and
# colours, the list of ending signals, how text from files is shown on a
# terminal, and the game's text drawing on the
# machine's screen. The maker's module (tools/lumora-maker/) uses of
# lumora-slides only what the maker page compiles: picture/, pipeline/ and,
# of decoders/, the EXIF reader, what a decoder holds and (built with the
# page's own decoders) those of JPEG, PNG and WebP.
#
# The link: every symbol a layer's libraries (BUILD/TREE/FOLDER/*.a) leave
# undefined is defined in that layer, in a layer below it, or in a system
# library (those the programs in BUILD load, the compiler's own, and what the
# programs carry linked in). Of side-by-side folders (each backend, the
# machine in it) each is checked on its own; the layers above may count only
# on what every one of them defines.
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

# The layers of each tree, bottom first. Each list is read through its
# name, the tree's path with _ for / and - (layers_of, layer_of).
# shellcheck disable=SC2034
src_layers=(shared platform machine 'backends/*' gfx data input screens game programs)
# shellcheck disable=SC2034
tools_lumora_slides_layers=(picture decoders pipeline commands)
trees=(src tools/lumora-slides)
maker_uses='^(picture|pipeline)/|^decoders/(exif|colour_profile|decoder_memory|jpeg_picture|png_picture|webp_picture)\.h$'
tool_allowed='^(data/[^/]+\.h|platform/palette_png\.h|platform/colour\.h|platform/platform\.h|gfx/text_style\.h|screens/text_metrics\.h|screens/text_placement\.h|screens/layout\.h|screens/colours\.h|shared/ending_signals\.h|shared/shown_text\.h)$'

layers_of() { # tree -> its layers, one a line
    local -n list=${1//[\/-]/_}_layers
    ((${#list[@]} == 0)) || printf '%s\n' "${list[@]}"
}
# path below the tree -> found_rank and found_layer (the folder, for "group/*"
# the group's folder holding the path), both empty when no layer holds it.
# It sets variables rather than printing: it runs once per #include line.
layer_of() {
    local -n list=${1//[\/-]/_}_layers
    local path=$2 rank entry group rest
    found_rank="" found_layer=""
    for rank in "${!list[@]}"; do
        entry=${list[$rank]}
        if [[ $entry == */\* ]]; then
            group=${entry%/\*}
            [[ $path == "$group"/*/* ]] || continue
            rest=${path#"$group"/}
            found_rank=$rank found_layer=$group/${rest%%/*}
            return 0
        elif [[ $path == "$entry"/* ]]; then
            found_rank=$rank found_layer=$entry
            return 0
        fi
    done
}
order_text() { layers_of "$1" | paste -sd' ' | sed 's/ / < /g'; }
declare -A order # tree -> its order_text, for the messages
for tree in "${trees[@]}"; do order[$tree]=$(order_text "$tree"); done

# path -> normal: the path with its . and .. parts resolved, as
# realpath -m gives it (the trees hold no symbolic links)
normalize() {
    local part parts kept=()
    IFS=/ read -ra parts <<<"$1"
    for part in "${parts[@]}"; do
        case $part in
        '' | .) ;;
        ..) if ((${#kept[@]})) && [[ ${kept[-1]} != .. ]]; then unset 'kept[-1]'; else kept+=(..); fi ;;
        *) kept+=("$part") ;;
        esac
    done
    local IFS=/
    normal=${kept[*]}
    normal=${normal:-.}
}

problems=0
edges=$(mktemp)
symbols=$(mktemp -d)
trap 'rm -f "$edges"; rm -rf "$symbols"' EXIT
report() { echo "$1"; problems=$((problems + 1)); }

# The #include "..." lines of every file, read with one grep for all.
declare -A includes_of # file -> "LINE:HEADER" for each #include "...", one a line
# dir -> files: its .h and .cpp files, sorted, their includes read
sources() {
    local file line todo=()
    mapfile -d '' files < <(find "$1" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
    for file in "${files[@]}"; do
        [[ -v includes_of[$file] ]] || { todo+=("$file"); includes_of[$file]=""; }
    done
    ((${#todo[@]})) || return 0
    while IFS= read -r line; do
        file=${line%%:*}
        includes_of[$file]+=${line#*:}$'\n'
    done < <(grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' -- "${todo[@]}" |
        sed -E 's/^([^:]*):([0-9]+):[^"]*"([^"]+)".*/\1:\2:\3/' || true)
}

check_includes() { # tree
    local tree=$1 base=$root/$1 file rel from dir own layer line header target tolayer to
    [[ -d $base ]] || return 0
    [[ -n ${order[$tree]} ]] || return 0
    sources "$base"
    for file in "${files[@]}"; do
        rel=${file#"$root"/}
        from=${rel#"$tree"/}
        layer_of "$tree" "$from"
        own=$found_rank layer=$found_layer
        if [[ -z $own ]]; then
            report "$rel: folder ${rel%/*} has no place in the layer order (${order[$tree]})"
            continue
        fi
        [[ -n ${includes_of[$file]} ]] || continue
        dir=${file%/*}
        while IFS=: read -r line header; do
            if [[ -e $base/$header ]]; then
                to=$header
            elif [[ -e $dir/$header ]]; then
                normalize "${from%/*}/$header"
                to=$normal
                [[ $to != ../* ]] || continue # outside the tree: its own rule, if any
            else
                continue # a system header, or one of the build's own
            fi
            layer_of "$tree" "$to"
            target=$found_rank tolayer=$found_layer
            if [[ -z $target ]]; then
                report "$rel:$line: includes $header from $(dirname "$tree/$to"), which has no place in the layer order"
                continue
            fi
            [[ $tolayer == "$layer" ]] && continue
            echo "$tree/$layer $tree/$tolayer" >>"$edges"
            if ((target > own)); then
                report "$rel:$line: includes $header: $tolayer/ is above $layer/ (order: ${order[$tree]})"
            elif ((target == own)); then
                report "$rel:$line: includes $header: $tolayer/ stands beside $layer/, not below it (order: ${order[$tree]})"
            fi
        done <<<"${includes_of[$file]%$'\n'}"
    done
}
for tree in "${trees[@]}"; do check_includes "$tree"; done

if [[ -d $root/tools ]]; then
    sources "$root/tools"
    for file in "${files[@]}"; do
        rel=${file#"$root"/}
        [[ -n ${includes_of[$file]} ]] || continue
        while IFS=: read -r line header; do
            [[ -e $root/src/$header ]] || continue
            [[ $header =~ $tool_allowed ]] && continue
            report "$rel:$line: includes $header: a tool uses only the quiz format, the palette PNG writer, the colour widening, the screens' text metrics, layout and colours, the list of ending signals, the shown text of files and the game's text drawing"
        done <<<"${includes_of[$file]%$'\n'}"
    done
fi

# The maker's module compiles only picture/, pipeline/ and a few decoders of lumora-slides.
slides=$root/tools/lumora-slides
if [[ -d $root/tools/lumora-maker ]]; then
    sources "$root/tools/lumora-maker"
    for file in "${files[@]}"; do
        rel=${file#"$root"/}
        [[ -n ${includes_of[$file]} ]] || continue
        while IFS=: read -r line header; do
            [[ -e $slides/$header ]] || continue
            [[ $header =~ $maker_uses ]] ||
                report "$rel:$line: includes $header: the maker's module uses only picture/, pipeline/ and the EXIF, JPEG, PNG and WebP decoders, which the page compiles"
        done <<<"${includes_of[$file]%$'\n'}"
    done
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
# What is used and not defined. The global operators new and delete are the
# language's own, which a program may replace (lumora-slides does, to make
# running out of memory a message): using them reaches no folder above.
undefined() {
    awk 'NF >= 2 && $2 == "U" && $1 !~ /^_Z(nw|na|dl|da)/ { print $1 }' | sort -u
}
symbols_of() { # [nm option] archives... -> nm -P lines of their global symbols
    (($# == 0)) || nm -P -g "$@" 2>/dev/null || true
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

# The units of a tree to check: "rank|name|archives...", one per layer, and
# one per folder of a side-by-side group.
link_units() {
    local tree=$1 rank=0 entry dir part
    while IFS= read -r entry; do
        if [[ $entry == */\* ]]; then
            dir=$build/$tree/${entry%/\*}
            if [[ -d $dir ]]; then
                while IFS= read -r part; do
                    echo "$rank|$tree/${part#"$build/$tree/"}/|$(archives "$part" -maxdepth 1 | paste -sd' ')"
                done < <(archives "$dir" -mindepth 2 -maxdepth 2 | xargs -r -n1 dirname | sort -u)
            fi
        else
            dir=$build/$tree/$entry
            if [[ -d $dir ]]; then
                mapfile -t own < <(archives "$dir" -maxdepth 1)
                ((${#own[@]} == 0)) || echo "$rank|$tree/$entry/|${own[*]}"
            fi
        fi
        rank=$((rank + 1))
    done < <(layers_of "$tree")
}

# The system: shared libraries the programs load, the compiler's start
# files and helpers, and whatever the programs themselves define. The start
# files and the programs are read only when the shared libraries leave some
# symbol undefined: libgcc.a alone takes nm as long as all the libraries.
system_symbols() { # -> programs, $symbols/system: what the shared libraries define
    local file
    mapfile -t programs < <(find "$build" -maxdepth 1 -type f -executable | sort)
    for file in "${programs[@]}"; do
        ldd "$file" 2>/dev/null | awk '$2 == "=>" && $3 ~ /^\// { print $3 } $1 ~ /^\// { print $1 }'
    done | sort -u | { xargs -r -d '\n' nm -P -D --defined-only 2>/dev/null || true; } | # one nm for all: it is slow to start
        defined >"$symbols/system"
}
more_system_symbols() { # -> $symbols/system.more: what the start files and the programs define
    local file start=()
    [[ ! -e $symbols/system.more ]] || return 0
    {
        for file in crt1.o Scrt1.o crti.o crtn.o crtbegin.o crtbeginS.o crtend.o crtendS.o libgcc.a libgcc_eh.a; do
            file=$("${CXX:-c++}" -print-file-name="$file" 2>/dev/null) || continue
            [[ ! -e $file ]] || start+=("$file")
        done
        symbols_of "${start[@]}"
        ((${#programs[@]} == 0)) || nm -P "${programs[@]}" 2>/dev/null || true
    } | defined >"$symbols/system.more"
}
not_in_system() { # sorted symbols (a file) -> those no system library defines
    comm -23 "$1" "$symbols/system" >"$symbols/unknown"
    [[ -s $symbols/unknown ]] || return 0
    more_system_symbols
    comm -23 "$symbols/unknown" "$symbols/system.more"
}

# left rest defs... -> "INDEX SYMBOL" for each symbol of the file left that a
# file of definitions defines, grouped by the first such file (INDEX: its
# place in defs, from 0), each group in left's order; the symbols none
# defines go to the file rest.
blame() {
    awk -v rest="$2" '
        BEGIN { for (i = 3; i < ARGC; ++i) place[ARGV[i]] = i - 3; ARGV[2] = ""; printf "" >rest }
        FILENAME == ARGV[1] { left[++count] = $0; wanted[$0] = 1; next }
        ($0 in wanted) && !($0 in by) { by[$0] = place[FILENAME] }
        END {
            for (n = 1; n <= count; ++n)
                if (!(left[n] in by)) print left[n] >rest
            close(rest) # complete before the caller reads the blamed lines to their end
            for (i = 3; i < ARGC; ++i)
                for (n = 1; n <= count; ++n)
                    if ((left[n] in by) && by[left[n]] == i - 3) print i - 3, left[n]
        }' "$@"
}
check_link() { # tree
    local tree=$1 units rank name archives file top
    units=$(link_units "$tree")
    [[ -n $units ]] || return 0
    checked=1
    top=$(layers_of "$tree" | wc -l)
    rm -f "$symbols"/*.nm "$symbols"/*.defs "$symbols"/offers.*
    # What each unit defines, from one nm over all the archives, each line
    # sent to its unit's file; a folder offers the folders above what all
    # its units define.
    local all=()
    while IFS='|' read -r rank name archives; do
        : >"$symbols/$rank.${name//\//_}.nm"
        for file in $archives; do
            printf '%s\t%s\n' "$file" "$symbols/$rank.${name//\//_}.nm"
            all+=("$file")
        done
    done <<<"$units" >"$symbols/units"
    symbols_of -A "${all[@]}" | awk '
        FILENAME == ARGV[1] { split($0, pair, "\t"); unit[pair[1]] = pair[2]; next }
        { # ARCHIVE[MEMBER]: SYMBOL...
            at = index($0, "]: ")
            archive = substr($0, 1, at - 1)
            sub(/\[[^[]*$/, "", archive)
            print substr($0, at + 3) >unit[archive]
        }' "$symbols/units" -
    while IFS='|' read -r rank name archives; do
        defined <"$symbols/$rank.${name//\//_}.nm" >"$symbols/$rank.${name//\//_}.defs"
    done <<<"$units"
    for ((rank = 0; rank < top; ++rank)); do
        local first=1
        : >"$symbols/offers.$rank"
        for file in "$symbols/$rank".*.defs; do
            [[ -e $file ]] || continue
            if ((first)); then
                cp "$file" "$symbols/offers.$rank"
                first=0
            else
                comm -12 "$symbols/offers.$rank" "$file" >"$symbols/common" && mv "$symbols/common" "$symbols/offers.$rank"
            fi
        done
    done
    while IFS='|' read -r rank name archives; do
        local unit=$symbols/$rank.${name//\//_} below=() others=() whys=() index symbol
        for ((index = 0; index < rank; ++index)); do below+=("$symbols/offers.$index"); done
        sort -u "$unit.defs" "${below[@]}" >"$symbols/reach"
        undefined <"$unit.nm" | comm -23 - "$symbols/reach" >"$symbols/left"
        # Whatever a layer above (or a folder beside) defines is a reach up;
        # what one folder of a side-by-side group below defines but not every
        # one links with that one alone. Each symbol is blamed on the first
        # other unit, in the order of the units, that defines it.
        while IFS='|' read -r other_rank other_name _; do
            [[ $other_name != "$name" ]] || continue
            others+=("$symbols/$other_rank.${other_name//\//_}.defs")
            if ((other_rank >= rank)); then
                whys+=("defined in $other_name, not below $name (order: ${order[$tree]})")
            else
                whys+=("defined only in $other_name, not in every folder beside it")
            fi
        done <<<"$units"
        while read -r index symbol; do
            report "$name: uses $(pretty <<<"$symbol"), ${whys[index]}"
        done < <(blame "$symbols/left" "$symbols/rest" "${others[@]}")
        while IFS= read -r symbol; do
            report "$name: uses $(pretty <<<"$symbol"), defined in no folder below and in no system library"
        done < <(not_in_system "$symbols/rest")
    done <<<"$units"
}
if [[ -n $build ]]; then
    system_symbols
    checked=0
    for tree in "${trees[@]}"; do
        check_link "$tree"
    done
    ((checked)) || report "$build: no libraries of a layered tree to check the link of"
fi

if ((problems > 0)); then
    echo "layering: $problems problem(s)"
    exit 1
fi
for tree in "${trees[@]}"; do
    echo "layering: $tree/ sound ($(order_text "$tree"))${build:+, includes and link}"
done
