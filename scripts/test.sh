#!/usr/bin/env bash
# Sets everything up, builds, and runs every test; fails when a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
# The build of the start command: a warning fails it with the compiler Korvel
# is checked with (setup.sh).
scripts/setup.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
