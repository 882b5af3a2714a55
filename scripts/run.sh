#!/usr/bin/env bash
# Builds and starts spindora_QX with the given program arguments.
#   scripts/run.sh --demo       starts the simulated controller and the program
#                               connected to it over LAN, as the instance "demo"
#                               (its own settings file, spindora_QXdemo.ini).
#   scripts/run.sh --no-build   starts what the last build made (building only
#                               when a program is missing); before --demo or
#                               the program arguments.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
if [[ "${1:-}" == "--no-build" ]]; then
  shift
  if [[ ! -x "$build/bin/spindora_QX" || ! -x "$build/bin/spindora_sim" ]]; then
    "$root/scripts/build.sh"
  fi
else
  "$root/scripts/build.sh"
fi
if [[ "${1:-}" != "--demo" ]]; then
  exec "$build/bin/spindora_QX" "$@"
fi
shift

config="${XDG_CONFIG_HOME:-$HOME/.config}/spindora_QX"
mkdir -p "$config"
ini="$config/spindora_QXdemo.ini"
# Demos started together go one at a time: each waits here until the one
# before has its program running, and then sees it.
exec 9<"$config"
if ! flock -w 60 9; then
  echo "Another demo is still starting; start this one again later." >&2
  exit 1
fi
# A demo that runs already holds its instance: no second simulator, its file
# left as it is, and the program refuses to run twice.
if python3 "$root/scripts/demo_settings.py" --running "$ini"; then
  exec "$build/bin/spindora_QX" /i:demo "$@" 9<&-
fi

# The simulator picks a free TCP port and says which on its first line.
fifo="$(mktemp -u)"
mkfifo "$fifo"
watcher=
"$build/bin/spindora_sim" --port 0 --demo ${SPINDORA_SIM_LOG:+--log "$SPINDORA_SIM_LOG"} --quiet >"$fifo" 9<&- &
sim=$!
trap 'kill "$sim" $watcher 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r _ address <"$fifo"
port="${address##*:}"
# Two free UDP ports for live samples and result frames.
read -r graph results < <(python3 -c 'import socket
s=[socket.socket(socket.AF_INET, socket.SOCK_DGRAM) for _ in range(2)]
[x.bind(("", 0)) for x in s]
print(*[x.getsockname()[1] for x in s])')

# The demo instance's settings: the LAN link to the simulator and connect at
# start, set on every start (the ports change); the rest of the file stays
# the user's. A first start also switches every save on.
python3 "$root/scripts/demo_settings.py" "$ini" "$port" "$graph" "$results"
echo "Simulated controller on 127.0.0.1:$port; settings in $ini"
# The wait above ends when a watcher, which takes the lock over, sees the
# program hold its instance (or gives up after a minute).
python3 "$root/scripts/demo_settings.py" --wait-running "$ini" 60 &
watcher=$!
exec 9<&-
"$build/bin/spindora_QX" /i:demo "$@"
