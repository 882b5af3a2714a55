#!/usr/bin/env bash
# Fails when a tracked C++ file under src/, tests/ or bench/ differs from what
# the repository's .clang-format makes of it. `scripts/check_format.sh --fix`
# rewrites those files in place instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'tools/*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/spindora_format.$$; then
  grep -E '^[^ ].*: (error|warning):' /tmp/spindora_format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  rm -f /tmp/spindora_format.$$
  echo "Run scripts/check_format.sh --fix" >&2
  exit 1
fi
rm -f /tmp/spindora_format.$$
