#!/usr/bin/env bash
# Builds and starts spindora_QX with the given program arguments.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
exec "$build/bin/spindora_QX" "$@"
