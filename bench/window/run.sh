#!/usr/bin/env bash
# Builds the window program and its benchmarks, measures them under a virtual
# X display (Xvfb, 1280x1024, 24-bit) and prints the table of bench/window/README.md.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-bench-window"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUMORA_WINDOW=ON -DLUMORA_BENCH=ON -DLUMORA_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target lumora small_font window_bench window_ticks window_quiz \
  window_first_frame >/dev/null

work="$(mktemp -d)"
server=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
"$build/bench/window/window_quiz" "$work/QUIZ.LUM"
cp "$build/SMALL.FNT" "$work/"

cpu_ns() { awk '{print $1}' "/proc/$1/schedstat"; }
peak_kb() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }
peak=0

start_game() {
  (cd "$work" && exec "$build/lumora" QUIZ.LUM </dev/null >/dev/null 2>&1) &
  game=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Lumora' | head -1)
}

stop_game() {
  local kb
  kb=$(peak_kb "$game")
  [ "$kb" -gt "$peak" ] && peak=$kb
  kill "$game"
  wait "$game" 2>/dev/null || true
  game=""
}

# Percent of one core over ten seconds of waiting.
waiting_cpu() {
  local before after
  before=$(cpu_ns "$game")
  sleep 10
  after=$(cpu_ns "$game")
  awk -v ns=$((after - before)) 'BEGIN { printf "%.3f %%", ns / 1e8 }'
}

# Chooses the control mode with its key, the pointer over the arrow's start,
# and waits until the main menu waits for a pick (about 27 s after the start).
to_menu() {
  xdotool mousemove --window "$window" 472 516
  xdotool key "$1"
  sleep 26
}

start_game; sleep 3
control=$(waiting_cpu); stop_game
start_game; sleep 3; to_menu F1
keyboard=$(waiting_cpu); stop_game
start_game; sleep 3; to_menu F2
mouse=$(waiting_cpu); stop_game

frames=()
for _ in 1 2 3 4 5; do
  frames+=("$(cd "$work" && "$build/bench/window/window_first_frame" "$build/lumora" QUIZ.LUM)")
done
first=$(printf '%s\n' "${frames[@]}" | sort -n | sed -n 3p)

# The median of 5 runs: the shared machine's other work makes single runs vary.
bench=$("$build/bench/window/window_bench" --benchmark_format=csv --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null)
timing() { echo "$bench" | awk -F, -v name="\"$1_median\"" '$1 == name { printf "%.3f ms", $3 / 1000 }'; }
ticks=$("$build/bench/window/window_ticks" || true)

echo "| Measure | Result | Target |"
echo "|---|---|---|"
echo "| CPU while waiting: control-mode screen, sparkles included | $control | at most 0.5 % |"
echo "| CPU while waiting: keyboard picker (main menu) | $keyboard | at most 0.01 % |"
echo "| CPU while waiting: mouse picker (main menu) | $mouse | at most 0.01 % |"
echo "| Peak memory (largest of the three runs) | $((peak / 1024)) MB | at most 35 MB |"
echo "| Start to the first frame on the display (median of 5) | $first ms | |"
echo "| Present of the whole picture (a register used all over it changed), 960x720 | $(timing presentWholePicture/manual_time) | under 0.1 ms |"
echo "| Present of a turn's slide palette (registers 16 to 255, the slide window) | $(timing presentSlidePalette/manual_time) | under 0.1 ms |"
echo "| Present of one sparkle frame (13 by 13 pixels changed) | $(timing presentSparkleFrame/manual_time) | under 0.1 ms |"
echo "| The whole picture until the display has scaled and shown it, 960x720 | $(timing presentWholePictureShown) | |"
echo "| Fit of the whole picture by the program (without server scaling), 960x720 / 1440x1080 | $(timing fitWholePicture/960/720) / $(timing fitWholePicture/1440/1080) | |"
echo "| waitTicks(30), shortest and longest of 10, in tick periods | ${ticks/ / to } | 29 to 30 |"
