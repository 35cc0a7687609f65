#!/bin/sh
# A tour of the sample game's screens: builds the tour program in the test
# build, starts the game under a virtual X display with a window manager on
# a fresh profile, walks it through every screen of the player's road and
# writes one picture of each into a folder, whose name it prints.
#
#   scripts/tour.sh [picture folder]      (default: build/tour-<date>)
#
# TOUR_DISPLAY picks the display number (default :187); BUILD the build
# folder (default build/test, configured as scripts/test.sh does);
# TOUR_ONLY a comma-separated list of screen names (or their beginnings) to
# visit alone, e.g. TOUR_ONLY=help,hi-scores.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)

BUILD=${BUILD:-build/test}
DISPLAY_NUMBER=${TOUR_DISPLAY:-:187}
OUT=${1:-build/tour-$(date +%Y%m%d-%H%M%S)}

. scripts/ccache-env.sh
if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S . -B "$BUILD" -G Ninja \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
        -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
        -DAQN_SANITIZE=ON -DAQN_TESTS=ON
fi
cmake --build "$BUILD" -j 3 --target screen_tour

mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
rm -f "$OUT"/*.png

# A profile and a runtime folder of the tour's own: nothing of the player's
# is read or changed, and the game's single-instance guard meets no other
# game.
HOME_DIR=$(mktemp -d)
XVFB_PID=""
WM_PID=""
cleanup() {
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$HOME_DIR"
}
trap cleanup EXIT INT TERM
mkdir -p "$HOME_DIR/data" "$HOME_DIR/config" "$HOME_DIR/runtime"
chmod 700 "$HOME_DIR/runtime"

Xvfb "$DISPLAY_NUMBER" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
tries=0
while ! DISPLAY=$DISPLAY_NUMBER xdpyinfo >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
        echo "The virtual display $DISPLAY_NUMBER did not start." >&2
        exit 1
    fi
    sleep 0.1
done
DISPLAY=$DISPLAY_NUMBER openbox >/dev/null 2>&1 &
WM_PID=$!

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
DISPLAY=$DISPLAY_NUMBER SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null \
    XDG_DATA_HOME="$HOME_DIR/data" XDG_CONFIG_HOME="$HOME_DIR/config" XDG_RUNTIME_DIR="$HOME_DIR/runtime" \
    "$ROOT/$BUILD/tests/game/screen_tour" "$ROOT/$BUILD/data" "$OUT" || status=$?

echo "Pictures of the screens: $OUT"
exit "$status"
