#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulator on the bundled demo data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake --preset default -S "$root" >/dev/null
cmake --build --preset default --target zarumina demo_data
# The demo folder holds the built fare files: an empty fare folder finds them there.
cd "$root/build/default/demo"
exec "$root/build/default/zarumina" "$@"
