#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test under the
# offscreen platform. A build without a single test (no GoogleTest) fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" -DSPINDORA_WERROR=ON -DBUILD_TESTING=ON
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --no-tests=error -j"$(nproc)" "$@"
