#!/bin/sh
# Builds and runs every test.
#   tools/test.sh            Debug in build/, with AddressSanitizer and UBSan
#   tools/test.sh release    Release in build-release/, optimised (no test may lean on the
#                            sanitizers' memory layout)
set -e
cd "$(dirname "$0")/.."
sh tools/deps.sh
type=Debug
dir=build
if [ "${1:-}" = release ]; then
  type=Release
  dir=build-release
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DQUILLON_WERROR="${QUILLON_WERROR:-OFF}"
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
