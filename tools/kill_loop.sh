#!/bin/sh
# Builds the game and runs the whole-game kill loop: the headless game is killed at random
# moments while it takes the daily bonus, buys through the stand-in host, plays and saves, and
# restarted on the same save folder; after each kill the next launch must hold everything paid
# for or earned.
#   tools/kill_loop.sh [kills, default 300] [seed, default 1]
set -e
cd "$(dirname "$0")/.."
sh tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build -j8 --target killloop quillon
exec build/tools/killloop/killloop --kills "${1:-300}" --seed "${2:-1}"
