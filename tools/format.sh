#!/bin/sh
# The C++ sources' layout, as .clang-format gives it.
#   tools/format.sh            rewrites every tracked source in place
#   tools/format.sh --check    lists the files that differ and fails if any does (CI)
set -e
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format)
if [ "${1:-}" = --check ]; then
  git ls-files '*.cpp' '*.h' | xargs -P "$(nproc)" -n 40 "$format" --dry-run -Werror
else
  git ls-files '*.cpp' '*.h' | xargs -P "$(nproc)" -n 40 "$format" -i
fi
