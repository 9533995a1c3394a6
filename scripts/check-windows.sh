#!/usr/bin/env bash
# Compiles every source file of the program (src/) as a Windows build does,
# with MinGW-w64's g++ in C++20, for its syntax only, against this machine's
# Qt 6 headers: no machine here builds or runs the Windows branches of the
# code (Q_OS_WIN, _WIN32), and this keeps a change from breaking them
# unseen. Fails, naming every file that does not compile with the
# compiler's messages, also on a warning: this g++ is the g++ 12 that the
# Linux build fails on warnings with. Only the files named as arguments,
# where there are any. The tests and benchmarks are left out: CI builds and
# runs them on Linux only, and their harness is of Linux (other users,
# permissions, /proc). So is what moc generates: it holds no branch of the
# program's own.
set -euo pipefail
cd "$(dirname "$0")/.."
cxx=x86_64-w64-mingw32-g++-posix
if ! command -v "$cxx" >/dev/null 2>&1; then
  printf '%s is niet gevonden (scripts/setup.sh installeert hem): de Windows-takken van de bronbestanden zijn niet gecontroleerd.\n' \
    "$cxx" >&2
  exit 1
fi
qt=/usr/include/x86_64-linux-gnu/qt6
if [ ! -f "$qt/QtCore/qglobal.h" ]; then
  printf 'De Qt 6-headers staan niet in %s: de Windows-takken van de bronbestanden zijn niet gecontroleerd.\n' "$qt" >&2
  exit 1
fi

# The headers of SQLite and libzip alone, in a folder of their own: the
# compiler for Windows must not find the rest of /usr/include, the Linux C
# library's own headers among it.
derden=$(mktemp -d)
uitvoer=$(mktemp -d)
trap 'rm -rf "$derden" "$uitvoer"' EXIT
for header in sqlite3.h zip.h zipconf.h; do
  gevonden=
  for map in /usr/include "/usr/include/$(gcc -print-multiarch 2>/dev/null || true)"; do
    if [ -f "$map/$header" ]; then
      gevonden=$map/$header
      break
    fi
  done
  if [ -z "$gevonden" ]; then
    printf '%s is niet gevonden (scripts/setup.sh installeert het): de Windows-takken van de bronbestanden zijn niet gecontroleerd.\n' \
      "$header" >&2
    exit 1
  fi
  ln -s "$gevonden" "$derden/$header"
done

# What a Windows build of Qt 6 with MinGW defines for every file (_WIN32,
# and with it Q_OS_WIN, comes from the compiler), and what the project's
# CMakeLists.txt do: the name under which the zip layer loads libzip.
vlaggen=(-std=c++20 -fsyntax-only -Wall -Wextra -Wno-unused-parameter -Werror
  -DUNICODE -D_UNICODE -DWIN32 -DWIN64 -DMINGW_HAS_SECURE_API=1 -DQT_NO_KEYWORDS
  '-DKORVEL_LIBZIP="libzip.dll"'
  -Isrc -isystem "$derden" -isystem "$qt")
for module in QtCore QtGui QtWidgets QtPrintSupport QtNetwork; do
  vlaggen+=(-isystem "$qt/$module")
done

# Each file's messages in a file of its own, and a mark beside it where the
# file did not compile.
compileer() {
  local bestand=${!#} naam
  naam=$uitvoer/${bestand//\//_}
  "$cxx" "${@:1:$#-1}" "$bestand" >"$naam.txt" 2>&1 || touch "$naam.fout"
}
export -f compileer
export cxx uitvoer
if [ $# -gt 0 ]; then
  bestanden=("$@")
else
  mapfile -t bestanden < <(git ls-files 'src/*.cpp')
fi
begin=$SECONDS
printf '%s\0' "${bestanden[@]}" | xargs -0 -r -n 1 -P "$(nproc)" bash -c 'compileer "$@"' _ "${vlaggen[@]}"

fouten=0
for bestand in "${bestanden[@]}"; do
  naam=$uitvoer/${bestand//\//_}
  if [ -e "$naam.fout" ]; then
    fouten=$((fouten + 1))
    printf '\n==== %s\n' "$bestand" >&2
    cat "$naam.txt" >&2
  fi
done
if [ "$fouten" -gt 0 ]; then
  printf '\n%d van de %d bronbestanden compileren niet voor Windows (%s).\n' "$fouten" "${#bestanden[@]}" "$cxx" >&2
  exit 1
fi
printf '%d bronbestanden gecontroleerd voor Windows in %d s.\n' "${#bestanden[@]}" "$((SECONDS - begin))"
