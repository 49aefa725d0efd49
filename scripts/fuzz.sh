#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (seconds).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
cd "$root"
cmake --preset fuzz >/dev/null
targets=$(find tests/fuzz -maxdepth 1 -name 'fuzz_*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
[[ -z "$targets" ]] && { echo "no fuzz targets"; exit 0; }
cmake --build --preset fuzz --target $targets
for t in $targets; do
  name=${t#fuzz_}
  corpus=$(mktemp -d)
  [[ -d tests/fuzz/corpus/$name ]] && cp -r tests/fuzz/corpus/$name/. "$corpus/"
  echo "-- $t for ${seconds}s"
  "build/fuzz/tests/fuzz/$t" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -print_final_stats=1 "$corpus" 2>&1 | tail -n 5
  rm -rf "$corpus"
done
