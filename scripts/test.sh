#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test under the
# offscreen platform. A build without a single test (no GoogleTest) fails.
#   scripts/test.sh [ctest arguments]              into build/ (or $BUILD_DIR)
#   scripts/test.sh --sanitize [ctest arguments]   with AddressSanitizer and
#       UndefinedBehaviorSanitizer (leaks too; any finding fails its test)
#       into build-san/ (or $BUILD_DIR)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sanitize=OFF
if [ "${1:-}" = "--sanitize" ]; then
  shift
  sanitize=ON
  export BUILD_DIR="${BUILD_DIR:-$root/build-san}"
  # No strict_string_checks: it flags libxkbcommon's strndup of names that
  # are not NUL-terminated, which is how strndup may be used.
  # No intercept_tls_get_addr: with this glibc the runtime misreads the
  # dynamic TLS blocks of libraries loaded later (Qt's image plugins), and the
  # leak check at exit then crashes on a garbage block, depending on how the
  # test binary happens to be laid out. Without it those blocks are not
  # scanned, which can only add leak reports, never hide one.
  export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
fi
build="${BUILD_DIR:-$root/build}"
BUILD_DIR="$build" "$root/scripts/build.sh" -DSPINDORA_WERROR=ON -DBUILD_TESTING=ON -DSPINDORA_SANITIZE="$sanitize"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --no-tests=error -j"$(nproc)" "$@"
