#!/usr/bin/env bash
# Runs the real-window and signal tests again and again with every core kept
# busy: RUNS times (20 by default) from the normal build, then RUNS times from
# the sanitizer build pinned to two cores. Stops at the first failure and
# shows its log. Build folders: $STRESS_BUILD (build), $STRESS_SANITIZE_BUILD
# (build-sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
build=${STRESS_BUILD:-build}
sanitize=${STRESS_SANITIZE_BUILD:-build-sanitize}
tests='Window|Signals'

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
if [ "$sanitize" = build-sanitize ]; then
  scripts/build-sanitize.sh >/dev/null
else
  cmake -S . -B "$sanitize" -DCMAKE_BUILD_TYPE=Debug -DLUMORA_SANITIZE=ON >/dev/null
  cmake --build "$sanitize" -j"$(nproc)" >/dev/null
fi

log=$(mktemp -d)
hogs=()
finish() {
  for pid in "${hogs[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$log"
}
trap finish EXIT
for _ in $(seq "$(nproc)"); do
  (while :; do :; done) &
  hogs+=($!)
done

repeat() { # label, build folder, parallel tests, command prefix ...
  local label=$1 dir=$2 jobs=$3
  shift 3
  for i in $(seq "$runs"); do
    if ! (cd "$dir" && "$@" ctest --output-on-failure -j"$jobs" -R "$tests" >"$log/run.txt" 2>&1); then
      echo "$label: run $i of $runs FAILED"
      cat "$log/run.txt"
      exit 1
    fi
    echo "$label: run $i of $runs passed ($(grep -o 'tests passed.*' "$log/run.txt" || true))"
  done
}

repeat "every core busy" "$build" "$(nproc)" env
# The window tests mostly wait on the display: four at a time keep both cores busy.
repeat "sanitizer build on two cores" "$sanitize" 4 taskset -c 0,1 env ASAN_OPTIONS=detect_leaks=1
