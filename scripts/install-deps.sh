#!/bin/sh
# Installs every Debian package the project needs to build, run and test.
# Idempotent: packages already present are skipped, and the package index is
# refreshed at most once per run (and only when something is missing).
set -eu

PACKAGES="
build-essential clang libclang-rt-dev cmake ninja-build ccache pkg-config git lld
liblua5.2-dev libluabind-dev libboost-dev
libtinyxml2-dev libpng-dev libjpeg-dev zlib1g-dev
libsdl2-dev libgl-dev libglm-dev libx11-dev
libopenal-dev libsndfile1-dev libogg-dev libvorbis-dev
libfreetype-dev fonts-dejavu-core
libgtest-dev libgmock-dev libbenchmark-dev
libgl1-mesa-dri libegl-mesa0 libegl1
xvfb xauth openbox x11-utils libxtst-dev
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

echo "Installing:$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
