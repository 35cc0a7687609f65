#!/bin/sh
# Installs what is missing, builds everything once with the sanitizers and
# runs the whole test suite in that build.
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

. scripts/ccache-env.sh

BUILD=build/test
JOBS=$(nproc 2>/dev/null || echo 2)

# The benchmarks are built here too, and the suite runs each of them once in
# a short mode with its own checks (bench/CMakeLists.txt, label "bench").
# -g1 keeps the line tables that the sanitizers' stack traces print and
# drops the rest of the debug information, which cost compile and link time.
# clang builds this instrumented code in about half the time GCC takes;
# the game's own build keeps the system's compiler. A build folder made
# with another compiler starts afresh: CMake would drop the options below
# along with the old compiler's cache, and build without the sanitizers.
if [ -f "$BUILD/CMakeCache.txt" ] \
    && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$BUILD/CMakeCache.txt"; then
    rm -rf "$BUILD/CMakeCache.txt" "$BUILD/CMakeFiles"
fi
cmake -S . -B "$BUILD" -G Ninja \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
    -DAQN_SANITIZE=ON -DAQN_TESTS=ON -DAQN_BENCH=ON
cmake --build "$BUILD" -j "$JOBS"

# The sanitizers' runtime (GCC 12's at least) can mistake a thread's
# dynamic TLS block that the allocator happens to place 16 bytes past a page
# boundary for one of glibc's own, read a size from the bytes before it, and
# the leak check at the end
# then crashes on that range. Without the interception of __tls_get_addr the
# blocks are found as the heap chunks they are, through the thread's vector.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(pwd)/tests/lsan.supp:print_suppressions=0}"

# Each suite's name is a label of its test, so the labels' times would list
# them all again. Twice as many tests as cores: many of them spend much of
# their time waiting (for child processes, X servers, frames of the running
# game), and on two cores the run took a quarter less time than with one
# test per core.
cd "$BUILD"
ctest --output-on-failure --no-label-summary --timeout 600 -j "$((JOBS * 2))"
