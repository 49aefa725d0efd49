#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the unit tests (plain and with
# AddressSanitizer + UndefinedBehaviorSanitizer), short fuzzing runs, a check of the
# installed program, and the desktop end-to-end test. Every stage runs even when an
# earlier one failed; the last line counts the test cases of all stages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh" --e2e
jobs=$(nproc)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
status=0
passed=0
failed=0
skipped=0

# Adds the counts of ctest's summary line ("NN% tests passed, F tests failed out of T").
# ctest counts a skipped test among the passed ones and lists it as "N - name (Skipped)"
# under "The following tests did not run:"; those are counted as skipped, not passed.
count_ctest() {
    local line t f s
    line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1 || true)
    if [[ -z "$line" ]]; then
        failed=$((failed + 1))
        return
    fi
    f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    t=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
    s=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$1" || true)
    passed=$((passed + t - f - s))
    failed=$((failed + f))
    skipped=$((skipped + s))
}

echo "== format"
# Every C++ source as clang-format writes it (.clang-format at the root).
if git ls-files -z -- '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror 2>"$logs/format.log"; then
    passed=$((passed + 1))
else
    head -n 40 "$logs/format.log"
    echo "format: run clang-format -i on the files above"
    failed=$((failed + 1))
    status=1
fi

echo "== unit tests"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs" 2>&1 | tee "$logs/unit.log" || status=1
count_ctest "$logs/unit.log"

echo "== unit tests with sanitizers"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# Leaks are looked for; tests/lsan.supp names the few that libraries outside our code keep.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --preset asan -j "$jobs" 2>&1 | tee "$logs/asan.log" || status=1
count_ctest "$logs/asan.log"

echo "== fuzzing"
if "$root/scripts/fuzz.sh" "${ZARUMINA_FUZZ_SECONDS:-20}"; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
    status=1
fi

echo "== install"
# The default build installed into a temporary prefix and checked as the desktop reads it.
if "$root/scripts/check-install.sh" "$root/build/default"; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
    status=1
fi

if [[ -x "$root/tests/e2e/run.sh" ]]; then
    if "$root/tests/e2e/run.sh" "$root/build/default"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        status=1
    fi
fi

# No test may harm the machine: a fault that renamed a file over one of these devices
# would break every program on it. Said loudly, and the run fails.
for device in null:3 zero:5 full:7; do
    name=/dev/${device%:*}
    if [[ ! -c $name ]]; then
        echo "!!! $name is no longer a character device: a test replaced it" \
            "(as root: rm -f $name; mknod -m 666 $name c 1 ${device#*:}) !!!" >&2
        failed=$((failed + 1))
        status=1
    fi
done

echo "all stages: $passed passed, $failed failed, $skipped skipped"
exit "$status"
