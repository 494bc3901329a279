#!/usr/bin/env bash
# tests/fuzz/run.sh BUDGET_SECONDS [TARGET ...]
# Builds the libFuzzer targets with clang (coverage, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each target for
# BUDGET_SECONDS, starting from its seed corpus in tests/fuzz/corpus/. New
# inputs collect in build-fuzz/fuzz-corpus/, findings in build-fuzz/fuzz-findings/.
# TARGETs: any fuzz_TARGET that tests/fuzz/CMakeLists.txt builds (default:
# all of them). The targets run side by side, as many at a time as there are
# cores (LUMORA_FUZZ_JOBS to choose), each on one core for its whole budget.
# Exits non-zero when any target finds a crash, a leak or undefined behaviour.
set -euo pipefail

budget=${1:?usage: tests/fuzz/run.sh BUDGET_SECONDS [TARGET ...]}
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${LUMORA_FUZZ_BUILD:-$root/build-fuzz}
targets=("$@")

# A tree already made for fuzzing keeps its choices (the test command's
# build-sanitize/ also holds the tests, which may be running meanwhile: its
# build reconfigures it only if its lists changed); a new one is made for the
# targets alone.
if ! grep -qs '^LUMORA_FUZZ:BOOL=ON$' "$build/CMakeCache.txt"; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMORA_FUZZ=ON -DLUMORA_SANITIZE=ON -DLUMORA_TESTS=OFF -DLUMORA_WINDOW=OFF -DLUMORA_WERROR=ON >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target fuzz_targets >/dev/null
[ ${#targets[@]} -gt 0 ] || mapfile -t targets <"$build/tests/fuzz/targets.txt"

# The longest input worth trying: a whole file and a little more.
max_len() {
  case "$1" in
    slide_file) echo 336100 ;;
    info_file) echo 3400 ;;
    font_file) echo 800 ;;
    program) echo 5000 ;;
    picture) echo 8388609 ;; # 8 MiB: room for pictures made to keep a decoder busy
    exif) echo 1024 ;;
    manifest) echo 16384 ;;
    quiz_tools) echo 340000 ;;
    *) echo 4096 ;;
  esac
}

# One target's run; its line of result goes to its own file, printed in order below.
fuzz() {
  local target=$1 corpus=$build/fuzz-corpus/$1 findings=$build/fuzz-findings/$1 log=$build/fuzz-$1.log
  local status=0 runs
  mkdir -p "$corpus" "$findings"
  "$build/tests/fuzz/fuzz_$target" "$corpus" "$root/tests/fuzz/corpus/$target" \
    -max_total_time="$budget" -max_len="$(max_len "$target")" -timeout=10 -rss_limit_mb=4096 \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$target: ${runs:-?} runs in ${budget} s, no finding"
  else
    echo "fuzz_$target: FINDING after ${runs:-?} runs (status $status); see $log and $findings/"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$log" | head -5 || true
    return 1
  fi
}

jobs=${LUMORA_FUZZ_JOBS:-$(nproc)}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
running=0
for target in "${targets[@]}"; do
  [ -x "$build/tests/fuzz/fuzz_$target" ] || { echo "fuzz_$target: no such target in $build/tests/fuzz/" >&2; exit 2; }
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  (fuzz "$target" >"$results/$target" 2>&1 || touch "$results/$target.failed") &
  running=$((running + 1))
done
wait
failed=0
for target in "${targets[@]}"; do
  cat "$results/$target"
  [ ! -e "$results/$target.failed" ] || failed=1
done
exit "$failed"
