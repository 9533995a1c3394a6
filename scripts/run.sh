#!/usr/bin/env bash
# Sets everything up, prepares a program folder with an example club (once)
# and starts Korvel in it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Only what it takes to start Korvel (the target korvel-start); the test
# command builds the tests and benchmarks into the same build/.
"$root/scripts/setup.sh" korvel-start
folder=${KORVEL_MAP:-$HOME/Korvel}
"$root/build/bin/korvel-prepare" "$folder"
cd "$folder"
exec "$root/build/bin/korvel" "$@"
