#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the unit tests (plain and with
# AddressSanitizer + UndefinedBehaviorSanitizer), short fuzzing runs, and the desktop
# end-to-end test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh" --e2e
jobs=$(nproc)

echo "== unit tests"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

echo "== unit tests with sanitizers"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$jobs"

echo "== fuzzing"
"$root/scripts/fuzz.sh" "${ZARUMINA_FUZZ_SECONDS:-20}"

if [[ -x "$root/tests/e2e/run.sh" ]]; then
  "$root/tests/e2e/run.sh" "$root/build/default"
fi
