#!/usr/bin/env bash
# Builds the benchmarks and runs the real window under a real X server
# (Xvfb, 1600 x 1000) against the simulated controller; prints its figures.
# With --floor, first the floor under it (bench_link_floor: a plain window,
# the ticks and the status poll only) in the same X server.
#   scripts/bench_live_window.sh [--floor] [seconds per phase] [result rows]
set -euo pipefail
floor=0
if [ "${1:-}" = --floor ]; then
    floor=1
    shift
fi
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
if [ "$floor" = 1 ]; then
    "$build/bin/bench_link_floor" ${1:+"$1"}
fi
"$build/bin/bench_live_window" "$@"
