#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (seconds):
#   scripts/fuzz.sh        20 s per target (the test script's short run)
#   scripts/fuzz.sh 600    ten minutes per target, the long run
# Each target starts from its committed seeds (tests/fuzz/corpus/NAME/) and the seeds at
# its format's limits that tests/fuzz/seeds.py makes. An input that fails is kept in
# build/fuzz/artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
cd "$root"

# The largest input of each target (-max_len): enough to pass every limit of its format
# by a byte, which libFuzzer's default of 4096 bytes never does.
#   broadcast  a file one byte over the 4 MiB file limit (lines of 64 KiB + 1 fit in it)
#   fare_csv   a record one byte over the 256 KiB record limit; 32,768 records (the
#              parser's limit is 32,767) and a 65,536-byte name fit well within
#   fare_file  302 records (one more than the table holds), the first with a name of
#              65,535 bytes
#   settings   the fixed fields and one text of the largest count, 65,535 bytes
#   ticket_plugin  a file one byte over the plugin's 1 MiB limit
#   fare_table a triangular table of 302 stops (one more than the table holds) with a
#              ticket column, every cell a four-digit fare
#   readings   a file one byte over the readings file's 1 MiB limit
#   gtfs_csv   the byte that chooses the reading's step, then a file one byte over the
#              1 MiB limit the target gives the feed reader (its 4 KiB records fit
#              many times over)
#   web_message  a message one byte over the WebSocket's 64 KiB limit
# A new target needs its line here.
declare -A max_len=(
    [broadcast]=$((4 * 1024 * 1024 + 1))
    [fare_csv]=$((260 * 1024))
    [fare_file]=157345
    [settings]=70000
    [ticket_plugin]=$((1024 * 1024 + 1))
    [fare_table]=$((450 * 1024))
    [readings]=$((1024 * 1024 + 1))
    [gtfs_csv]=$((1024 * 1024 + 2))
    [web_message]=$((64 * 1024 + 1))
)

targets=$(find tests/fuzz -maxdepth 1 -name 'fuzz_*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
[[ -z "$targets" ]] && { echo "no fuzz targets"; exit 0; }
for t in $targets; do
    [[ -n "${max_len[${t#fuzz_}]:-}" ]] ||
        { echo "fuzz.sh: $t has no -max_len: add the largest input its limits need"; exit 1; }
done
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target $targets
artifacts="$root/build/fuzz/artifacts"
mkdir -p "$artifacts"
for t in $targets; do
  name=${t#fuzz_}
  corpus=$(mktemp -d)
  [[ -d tests/fuzz/corpus/$name ]] && cp -r tests/fuzz/corpus/$name/. "$corpus/"
  python3 tests/fuzz/seeds.py "$name" "$corpus"
  echo "-- $t for ${seconds}s (inputs up to ${max_len[$name]} bytes)"
  # Leaks are looked for after every input; tests/lsan.supp names what libraries keep.
  LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
  "build/fuzz/tests/fuzz/$t" -max_total_time="$seconds" -max_len="${max_len[$name]}" \
    -timeout=5 -rss_limit_mb=2048 -artifact_prefix="$artifacts/$t-" \
    -print_final_stats=1 "$corpus" 2>&1 | tail -n 5
  rm -rf "$corpus"
done
