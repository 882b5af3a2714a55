#!/usr/bin/env bash
# Start-up of spindora_QX: the time from starting it to its main window
# mapped on a real X server (Xvfb, 1600 x 1000), and its resident size 3 s
# later, for a Release build in build-rel/ (or $BUILD_DIR) and a fresh home
# folder on every run. Prints every run, then the median and the range with
# the machine's load average.
#   scripts/bench_startup.sh [runs, default 7]
#
# The window counts as mapped when "xdotool search --onlyvisible" finds it.
# Its --sync option looks only twice a second, so it would read about 0.5 s
# for any start it does not catch at its very first look; this script asks
# again as soon as an answer comes (every few milliseconds).
set -euo pipefail
runs="${1:-7}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-rel}"
BUILD_DIR="$build" "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/deps.sh installs it)" >&2; exit 1; }
if ! command -v xdotool >/dev/null; then
    sudo=""
    [ "$(id -u)" = 0 ] || sudo=sudo
    $sudo apt-get install -y xdotool >/dev/null
fi

# Xvfb picks a free display and says which on the descriptor we give it.
exec 3< <(Xvfb -displayfd 1 -screen 0 1600x1000x24 -nolisten tcp 2>/dev/null)
xvfb=$!
home=""
trap 'kill "$xvfb" 2>/dev/null || true; [ -z "$home" ] || rm -rf "$home"' EXIT
read -r -u 3 display
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb

now_ms() { echo $(($(date +%s%N) / 1000000)); }
times=()
sizes=()
for run in $(seq "$runs"); do
    home="$(mktemp -d)"
    mkdir -p "$home/Documents"
    start=$(now_ms)
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" XDG_CONFIG_DIRS="$home/etc-xdg" XDG_RUNTIME_DIR="$home" \
        "$build/bin/spindora_QX" 2>/dev/null &
    pid=$!
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "spindora_QX ended before its window was mapped" >&2; exit 1; }
    done
    mapped=$(($(now_ms) - start))
    sleep 3
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
    kill -TERM "$pid"
    wait "$pid" || true
    rm -rf "$home"
    home=""
    times+=("$mapped")
    sizes+=("$rss")
    awk -v r="$run" -v m="$mapped" -v k="$rss" \
        'BEGIN { printf "run %d: window mapped after %d ms, resident %.1f MB 3 s later\n", r, m, k / 1024 }'
done
summary() { # label unit divisor values...
    local label=$1 unit=$2 div=$3
    shift 3
    printf '%s\n' "$@" | sort -n | awk -v l="$label" -v u="$unit" -v d="$div" '
        { v[NR] = $1 / d }
        END { printf "%s: median %.1f %s (%.1f to %.1f)\n", l, v[int((NR + 1) / 2)], u, v[1], v[NR] }'
}
summary "window mapped after" ms 1 "${times[@]}"
summary "resident size after 3 s" MB 1024 "${sizes[@]}"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
