#!/usr/bin/env bash
# Sets everything up, builds, and runs every test; fails when a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
# A warning fails the test build.
KORVEL_WERROR=ON scripts/setup.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
