#!/usr/bin/env bash
# Builds the benchmarks and runs the real window under a real X server
# (Xvfb, 1600 x 1000) against the simulated controller; prints its figures.
# With --floor instead: the program at rest and the floor under it (a plain
# window with the poll at rest only), each a process of its own measured
# from outside, alternately (floor, program, floor), their ratio, and the
# program through rundowns (bench_rest_ratio). With --tick-sources: the
# floor with each way of driving the ticks (bench_link_floor).
#   scripts/bench_live_window.sh [seconds per phase] [result rows]
#   scripts/bench_live_window.sh --floor [seconds per phase] [program to compare]
#   scripts/bench_live_window.sh --tick-sources [seconds per variant]
set -euo pipefail
mode=window
case "${1:-}" in
--floor) mode=floor; shift ;;
--tick-sources) mode=tick-sources; shift ;;
esac
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" -DSPINDORA_BENCH=ON
command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/deps.sh installs it)" >&2; exit 1; }
# Xvfb picks a free display and says which on the descriptor we give it.
exec 3< <(Xvfb -displayfd 1 -screen 0 1600x1000x24 -nolisten tcp 2>/dev/null)
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
read -r -u 3 display
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
case "$mode" in
floor) "$build/bin/bench_rest_ratio" "$@" ;;
tick-sources) "$build/bin/bench_link_floor" ${1:+"$1"} ;;
*) "$build/bin/bench_live_window" "$@" ;;
esac
