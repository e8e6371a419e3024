#!/bin/sh
# Installs what is missing, builds the game and runs it: in a window when there is a display,
# otherwise headless. Extra arguments go to the game (see: build-release/host/quillon --help).
set -e
cd "$(dirname "$0")/.."
sh tools/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLON_TESTS=OFF
cmake --build build-release
if [ -n "$DISPLAY" ]; then
  exec build-release/host/quillon "$@"
fi
exec build-release/host/quillon --headless "$@"
