#!/usr/bin/env bash
# Installs what Korvel needs on a Debian machine (when it is missing) and
# builds it into build/: everything, or only the targets named as arguments
# (with what they need). Safe to run again: it installs nothing twice and
# rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  qt6-translations-l10n
  libsqlite3-dev
  libzip-dev zipcmp zlib1g-dev
  libgtest-dev
  fonts-liberation libfontconfig-dev
  poppler-utils
  openssl
  clang-format
  g++-mingw-w64-x86-64-posix
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installeren: ${missing[*]}"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq || true
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The test and the start command build the same build/ with the same
# settings, so that whichever runs second reuses what the first built. A
# warning fails that build with the compiler Korvel is checked with (the g++
# 12 of Debian 12, as CI has it); another compiler only shows its warnings,
# so that one that warns of more never keeps a user from building and
# starting Korvel. KORVEL_WERROR=ON or OFF decides it instead.
werror=${KORVEL_WERROR:-}
if [ -z "$werror" ]; then
  werror=OFF
  cxx=${CXX:-c++}
  if "$cxx" --version 2>/dev/null | grep -q 'Free Software Foundation' && [ "$("$cxx" -dumpversion)" = 12 ]; then
    werror=ON
  fi
fi
build_type=${KORVEL_BUILD_TYPE:-RelWithDebInfo}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DKORVEL_WERROR="$werror" >/dev/null
# Ninja builds in parallel by itself; CMAKE_BUILD_PARALLEL_LEVEL limits it.
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
cmake --build build "${targets[@]}"
