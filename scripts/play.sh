#!/bin/sh
# Installs what is missing, builds the optimised game with its sample content
# and starts it. Extra arguments go to the game.
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

. scripts/ccache-env.sh

BUILD=build/play
JOBS=$(nproc 2>/dev/null || echo 2)

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DAQN_TESTS=OFF
cmake --build "$BUILD" -j "$JOBS"

# Install the game (as "aqn.dat") and the screensaver launcher into a folder of
# the build, and record that folder for the launcher in the user's
# configuration. A failed record only costs the screensaver, not the game.
# The settings.ini installed beside them points the game at the data folder.
INSTALL="$(pwd)/$BUILD/install"
cmake --install "$BUILD" --prefix "$INSTALL" >/dev/null
"$BUILD/tools/installer/aquenor-installer" "$INSTALL" || echo "The screensaver launcher will not find the game." >&2

# The game reads its data files from its working folder: the build's data
# folder, where the build put the sample data and the generated content.
GAME="$(pwd)/$BUILD/game/aquenor"
cd "$BUILD/data"
exec "$GAME" "$@"
