#!/usr/bin/env bash
# Fuzz targets of tests/fuzz (clang's libFuzzer), built with ASan and UBSan
# into build-fuzz/ (or $FUZZ_BUILD_DIR).
#   scripts/fuzz.sh NAME [SECONDS]   runs fuzz_NAME for SECONDS (default 600)
#   scripts/fuzz.sh --ci [SECONDS]   replays every corpus, then runs every
#                                    target for SECONDS (default 30), three at
#                                    a time; what CI runs
#   scripts/fuzz.sh --seeds          writes the seed corpus anew
#   scripts/fuzz.sh --list           names the targets
# The corpus of each target is tests/fuzz/corpus/NAME (kept in the
# repository); what a run finds goes to build-fuzz/corpus/NAME, crashes to
# build-fuzz/crashes/NAME. A crash input worth keeping is copied into the
# repository's corpus as regression_<what>.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
corpus="$root/tests/fuzz/corpus"
"$root/scripts/deps.sh"

targets() { sed -n '/^set(SPINDORA_FUZZ_TARGETS/,/)/p' "$root/tests/fuzz/CMakeLists.txt" | sed '1d;s/)//' | xargs; }

configure_and_build() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSPINDORA_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" --target fuzz_targets -j"${FUZZ_JOBS:-3}"
}

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export QT_QPA_PLATFORM=offscreen

# run NAME SECONDS: new inputs to the build folder, the repository's corpus read.
# Inputs up to 20000 bytes: more than twice the longest frame, so an open
# frame can outgrow what a receive buffer keeps.
run() {
  local name="$1" seconds="$2"
  mkdir -p "$build/corpus/$name" "$build/crashes/$name"
  "$build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=20000 \
    -print_final_stats=1 -artifact_prefix="$build/crashes/$name/" \
    "$build/corpus/$name" "$corpus/$name" >"$build/fuzz_$name.log" 2>&1
}

replay() {
  local name="$1"
  "$build/bin/fuzz_$name" -runs=0 -timeout=10 "$corpus/$name" >"$build/replay_$name.log" 2>&1
}

case "${1:-}" in
  --list)
    targets | tr ' ' '\n'
    ;;
  --seeds)
    configure_and_build
    "$build/bin/make_fuzz_seeds" "$corpus"
    ;;
  --ci)
    seconds="${2:-30}"
    configure_and_build
    failed=0
    for name in $(targets); do
      if replay "$name"; then echo "replayed corpus of $name"; else
        echo "REPLAY FAILED: $name (see $build/replay_$name.log)"; tail -30 "$build/replay_$name.log"; failed=1
      fi
    done
    # Three targets at a time: the machine is shared.
    pids=() names=()
    for name in $(targets); do
      run "$name" "$seconds" & pids+=($!) names+=("$name")
      if ((${#pids[@]} == 3)); then
        for i in "${!pids[@]}"; do
          if wait "${pids[$i]}"; then echo "fuzzed ${names[$i]} for ${seconds} s"; else
            echo "FUZZ FAILED: ${names[$i]} (see $build/fuzz_${names[$i]}.log)"
            tail -40 "$build/fuzz_${names[$i]}.log"; failed=1
          fi
        done
        pids=() names=()
      fi
    done
    for i in "${!pids[@]}"; do
      if wait "${pids[$i]}"; then echo "fuzzed ${names[$i]} for ${seconds} s"; else
        echo "FUZZ FAILED: ${names[$i]} (see $build/fuzz_${names[$i]}.log)"
        tail -40 "$build/fuzz_${names[$i]}.log"; failed=1
      fi
    done
    exit "$failed"
    ;;
  "" | -*)
    sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
  *)
    name="$1"
    if ! targets | tr ' ' '\n' | grep -qx "$name"; then
      echo "No fuzz target $name; there are: $(targets)" >&2
      exit 2
    fi
    configure_and_build
    replay "$name"
    echo "fuzz_$name for ${2:-600} s; log in $build/fuzz_$name.log"
    run "$name" "${2:-600}"
    ;;
esac
