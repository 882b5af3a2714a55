#!/usr/bin/env bash
# Builds and starts spindora_QX with the given program arguments.
#   scripts/run.sh --demo   starts the simulated controller and the program
#                           connected to it over LAN, as the instance "demo"
#                           (its own settings file, spindora_QXdemo.ini).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
if [[ "${1:-}" != "--demo" ]]; then
  exec "$build/bin/spindora_QX" "$@"
fi
shift

config="${XDG_CONFIG_HOME:-$HOME/.config}/spindora_QX"
mkdir -p "$config"
ini="$config/spindora_QXdemo.ini"
# A demo that runs already holds the lock beside its settings file: no second
# simulator, its file left as it is, and the program refuses to run twice.
if ! flock -n "$ini.lock" true; then
  exec "$build/bin/spindora_QX" /i:demo "$@"
fi

# The simulator picks a free TCP port and says which on its first line.
fifo="$(mktemp -u)"
mkfifo "$fifo"
"$build/bin/spindora_sim" --port 0 --demo ${SPINDORA_SIM_LOG:+--log "$SPINDORA_SIM_LOG"} --quiet >"$fifo" &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r _ address <"$fifo"
port="${address##*:}"
# Two free UDP ports for live samples and result frames.
read -r graph results < <(python3 -c 'import socket
s=[socket.socket(socket.AF_INET, socket.SOCK_DGRAM) for _ in range(2)]
[x.bind(("", 0)) for x in s]
print(*[x.getsockname()[1] for x in s])')

# The demo instance's settings: LAN link to the simulator, connect at start,
# and every result and curve saved (daily log, its workbook, curve files).
# Written afresh on every demo start (the port changes), whole, then renamed.
tmp="$(mktemp "$config/.demo.XXXXXX")"
cat >"$tmp" <<INI
[connection]
connect_type=1
ip1=127
ip2=0
ip3=0
ip4=1
port=$port
lan_graph=1
lan_graph_port=$graph
lan_results=1
lan_results_port=$results
[options]
auto_connect=1
auto_save_results=1
auto_save_2nd=1
auto_save_graph=1
INI
mv "$tmp" "$ini"
echo "Simulated controller on 127.0.0.1:$port; settings in $ini"
"$build/bin/spindora_QX" /i:demo "$@"
