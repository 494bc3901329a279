#!/usr/bin/env bash
# tests/fuzz/run.sh BUDGET_SECONDS [TARGET ...]
# Builds the libFuzzer targets with clang (coverage, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each target for
# BUDGET_SECONDS, starting from its seed corpus in tests/fuzz/corpus/. New
# inputs collect in build-fuzz/fuzz-corpus/, findings in build-fuzz/fuzz-findings/.
# TARGETs: slide_file info_file font_file text program picture exif manifest
# quiz_tools replay_script (default: all).
# Exits non-zero when any target finds a crash, a leak or undefined behaviour.
set -euo pipefail

budget=${1:?usage: tests/fuzz/run.sh BUDGET_SECONDS [TARGET ...]}
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${LUMORA_FUZZ_BUILD:-$root/build-fuzz}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(slide_file info_file font_file text program picture exif manifest quiz_tools replay_script)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMORA_FUZZ=ON -DLUMORA_SANITIZE=ON -DLUMORA_TESTS=OFF -DLUMORA_WINDOW=OFF -DLUMORA_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_targets >/dev/null

# The longest input worth trying: a whole file and a little more.
max_len() {
  case "$1" in
    slide_file) echo 336100 ;;
    info_file) echo 3400 ;;
    font_file) echo 800 ;;
    program) echo 5000 ;;
    picture) echo 262145 ;; # a .shapes drawing of the largest size taken
    exif) echo 1024 ;;
    manifest) echo 16384 ;;
    quiz_tools) echo 340000 ;;
    *) echo 4096 ;;
  esac
}

failed=0
for target in "${targets[@]}"; do
  corpus=$build/fuzz-corpus/$target
  findings=$build/fuzz-findings/$target
  log=$build/fuzz-$target.log
  mkdir -p "$corpus" "$findings"
  status=0
  "$build/tests/fuzz/fuzz_$target" "$corpus" "$root/tests/fuzz/corpus/$target" \
    -max_total_time="$budget" -max_len="$(max_len "$target")" -timeout=10 -rss_limit_mb=4096 \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$target: ${runs:-?} runs in ${budget} s, no finding"
  else
    echo "fuzz_$target: FINDING after ${runs:-?} runs (status $status); see $log and $findings/"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$log" | head -5 || true
    failed=1
  fi
done
exit "$failed"
