#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it
# (.clang-format holds the house style). Names every file that is off.
set -euo pipefail
cd "$(dirname "$0")/.."
off=$(git ls-files -z '*.cpp' '*.h' |
  xargs -0 -n 40 -P "$(nproc)" clang-format --dry-run 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$off" ]; then
  printf 'Niet volgens .clang-format opgemaakt (clang-format -i):\n' >&2
  printf '  %s\n' $off >&2
  exit 1
fi
