#!/bin/sh
# Installs what is missing, builds the game and runs it: in a window when there is a display,
# otherwise headless, writing a screenshot every second (and at each scene change) to
# ./screenshots/. Extra arguments go to the game (see: build-release/host/quillon --help).
set -e
here=$(pwd)
cd "$(dirname "$0")/.."
sh tools/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLON_TESTS=OFF
cmake --build build-release
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
  exec build-release/host/quillon "$@"
fi
echo "no display: running headless; screenshots go to $here/screenshots/"
exec build-release/host/quillon --headless --screenshot "$here/screenshots" --every 60 "$@"
