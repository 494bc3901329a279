#!/usr/bin/env bash
# Each backend defines only what the checklist lists: the backend functions
# of the stub made from it, and of the platform's functions only those the
# machine layer defines in the stub too.
#   only_the_checklist.sh STUB_ARCHIVE BACKEND_ARCHIVE...
set -euo pipefail
names() { # archive namespace -> the functions it defines there, one a line
    nm -C -g --defined-only "$1" 2>/dev/null | awk '$2 ~ /^[TWDBR]$/ { $1 = ""; $2 = ""; print }' |
        sed -E 's/^ +//; s/\(.*//' | grep "^$2::" | sort -u || true
}
stub=$1
shift
failures=0
for archive in "$@"; do
    for space in backend platform; do
        extra=$(comm -13 <(names "$stub" $space) <(names "$archive" $space))
        if [[ -n $extra ]]; then
            echo "$(basename "$archive") defines what the checklist does not list:"
            echo "$extra" | sed 's/^/    /'
            failures=$((failures + 1))
        fi
    done
    missing=$(comm -23 <(names "$stub" backend) <(names "$archive" backend))
    if [[ -n $missing ]]; then
        echo "$(basename "$archive") lacks functions of the checklist:"
        echo "$missing" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
done
[[ $failures -eq 0 ]] && echo "every backend defines the checklist and nothing else"
exit $((failures > 0))
