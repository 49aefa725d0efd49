#!/usr/bin/env bash
# Installs what running needs when it is missing, builds the program, its tools and the
# demo data, and starts the simulator on the bundled demo data with the demo settings.
# The test and benchmark libraries are not needed: without them the build leaves the
# tests and benchmarks out (scripts/test.sh installs them and builds everything in the
# same build folder).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --run
cmake --preset default -S "$root" >/dev/null
cmake --build --preset default --target zarumina tools demo_data
# The demo folder holds the built fare and broadcast files, which the demo settings name
# as "." (the folder the program runs in).
cd "$root/build/default/demo"
# A writable copy of the demo settings, made once: the program keeps the changes of each
# run in it. Remove it to start again from the demo settings.
settings="$root/build/default/demo/zarumina.in4"
[[ -e $settings ]] || cp "$root/build/default/demo/demo-settings.in4" "$settings"
exec "$root/build/default/zarumina" --settings "$settings" "$@"
