#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it
# (.clang-format holds the house style). Names every file that is off; says
# so and fails as well when there is no clang-format to ask, or when it
# cannot read the house style, so that nothing passes unchecked.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  printf 'clang-format is niet gevonden: de opmaak van de bronbestanden is niet gecontroleerd.\n' >&2
  exit 1
fi
if ! fout=$(clang-format --dump-config 2>&1 >/dev/null); then
  printf 'clang-format kan .clang-format niet lezen: de opmaak van de bronbestanden is niet gecontroleerd.\n%s\n' \
    "$fout" >&2
  exit 1
fi
if ! uitvoer=$(git ls-files -z '*.cpp' '*.cc' '*.cxx' '*.h' '*.hh' '*.hpp' '*.hxx' '*.inl' |
  xargs -0 -r -n 40 -P "$(nproc)" clang-format --dry-run 2>&1); then
  printf 'clang-format is mislukt: de opmaak van de bronbestanden is niet (helemaal) gecontroleerd.\n%s\n' \
    "$uitvoer" >&2
  exit 1
fi
off=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' <<<"$uitvoer" | sort -u)
if [ -n "$off" ]; then
  printf 'Niet volgens .clang-format opgemaakt (clang-format -i):\n' >&2
  printf '  %s\n' $off >&2
  exit 1
fi
