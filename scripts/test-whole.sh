#!/bin/sh
# Runs each test program of the test build once whole: all its suites in one
# process, in a shuffled order. CTest runs a few suites per process, always
# in the same order, which hides state that one suite leaves for the next;
# this run finds it.
#   scripts/test-whole.sh [seed]
# Build first (scripts/test.sh). A failing program's output is kept in
# build/test/whole/<program>.log; the seed given again repeats its order.
set -eu
cd "$(dirname "$0")/.."

BUILD=build/test
SEED=${1:-$(awk 'BEGIN { srand(); print int(rand() * 99999) + 1 }')}
JOBS=$(nproc 2>/dev/null || echo 2)
LOGS="$BUILD/whole"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(pwd)/tests/lsan.supp:print_suppressions=0}"

rm -rf "$LOGS"
mkdir -p "$LOGS"
echo "Each test program whole, shuffled with seed $SEED, $JOBS at a time"

# A program runs in its own build folder, as CTest runs it; it prints its
# name and the result.
find "$BUILD/tests" -type f -perm -u+x -name 'test_*' | sort |
    xargs -P "$JOBS" -I{} sh -c '
        program=$1; seed=$2; logs=$3
        name=$(basename "$program")
        if (cd "$(dirname "$program")" && "./$name" --gtest_shuffle --gtest_random_seed="$seed") \
            > "$logs/$name.log" 2>&1; then
            echo "passed  $name"
            rm -f "$logs/$name.log"
        else
            echo "FAILED  $name (see $logs/$name.log)"
        fi' sh {} "$SEED" "$LOGS" | tee "$LOGS/summary.txt"

if grep -q '^FAILED' "$LOGS/summary.txt"; then
    exit 1
fi
