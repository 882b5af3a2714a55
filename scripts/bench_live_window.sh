#!/usr/bin/env bash
# Builds the benchmarks and runs the real window under a real X server
# (Xvfb, 1600 x 1000) against the simulated controller; prints its figures.
#   scripts/bench_live_window.sh [seconds per phase] [result rows]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" -DSPINDORA_BENCH=ON
command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/deps.sh installs it)" >&2; exit 1; }
# Xvfb picks a free display and says which on the descriptor we give it.
exec 3< <(Xvfb -displayfd 1 -screen 0 1600x1000x24 -nolisten tcp 2>/dev/null)
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
read -r -u 3 display
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$build/bin/bench_live_window" "$@"
