#!/bin/sh
# Our drawing and start-up side by side with the peer engine LÖVE: installs
# it when it is missing (the benchmarks alone need it), builds the optimised
# benchmark programs and runs both comparisons.
#
#   bench/peer/run.sh [repeats] [older game program]
set -eu
cd "$(dirname "$0")/../.."

if ! command -v love >/dev/null 2>&1; then
    if [ "$(id -u)" -eq 0 ]; then
        apt-get install -y love
    else
        sudo apt-get install -y love
    fi
fi

. scripts/ccache-env.sh

BUILD=build/bench
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DAQN_TESTS=OFF -DAQN_BENCH=ON
cmake --build "$BUILD" --target bench_peer

REPEATS=${1:-3}
"$BUILD/bench/peer/bench_peer" sprites "$REPEATS"
"$BUILD/bench/peer/bench_peer" startup "$REPEATS" ${2:+"$2"}
