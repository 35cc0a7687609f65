#!/bin/sh
# Installs what is missing, builds the optimised game with its sample content
# and starts it. Extra arguments go to the game.
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

BUILD=build/play
JOBS=$(nproc 2>/dev/null || echo 2)

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DAQN_TESTS=OFF
cmake --build "$BUILD" -j "$JOBS"

exec "$BUILD/engine/app/aquenor" "$@"
