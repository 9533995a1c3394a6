#!/usr/bin/env bash
# Sets everything up, prepares a program folder with an example club (once)
# and starts Korvel in it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
folder=${KORVEL_MAP:-$HOME/Korvel}
"$root/build/bin/korvel-prepare" "$folder"
cd "$folder"
exec "$root/build/bin/korvel" "$@"
