#!/bin/sh
# Installs what is missing, builds the game and runs it: in a window when there is a display,
# otherwise headless, writing a screenshot every second (and at each scene change) to
# ./screenshots/ (with no arguments: a scripted player winning stage 1 on a fresh save).
# Extra arguments go to the game (see: build-release/host/quillon --help).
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
if [ $# -eq 0 ]; then
  # With nothing asked for, a scripted player starts the game and wins stage 1, on a save
  # folder of its own so that the player's progress is neither used nor touched.
  set -- --save-dir "$(mktemp -d)/" --frames 4500 --start-time 1798761600 --script "$(pwd)/tests/fixtures/host/play_stage_one.txt"
fi
exec build-release/host/quillon --headless --screenshot "$here/screenshots" --every 60 "$@"
