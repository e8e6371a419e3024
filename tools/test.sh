#!/bin/sh
# Builds the Debug build (AddressSanitizer and UBSan) and runs every test.
set -e
cd "$(dirname "$0")/.."
sh tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
