#!/bin/sh
# Builds the libFuzzer targets in build-fuzz/ and runs each for a while on its seeds.
#   tools/fuzz.sh [seconds per target, default 60] [target names without "fuzz_"...]
# New inputs go to build-fuzz/corpus/<name>/ (the committed seeds stay as they are); a crash
# leaves its input in build-fuzz/artifacts/<name>/ and the log in build-fuzz/fuzz_<name>.log.
set -eu

seconds=${1:-60}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQUILLON_FUZZ=ON -DQUILLON_TESTS=OFF -DQUILLON_BENCH=OFF >/dev/null
cmake --build "$build"

failed=""
for bin in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin")
  name=${name#fuzz_}
  if [ $# -gt 0 ]; then
    wanted=no
    for w in "$@"; do [ "$w" = "$name" ] && wanted=yes; done
    [ $wanted = yes ] || continue
  fi
  work="$build/corpus/$name"
  seeds="$root/tests/fuzz/corpus/$name"
  mkdir -p "$work" "$build/artifacts/$name"
  dirs="$work"
  [ -d "$seeds" ] && dirs="$work $seeds"
  printf '%s: %ss ... ' "$name" "$seconds"
  # shellcheck disable=SC2086
  if "$bin" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/artifacts/$name/" \
      $dirs >"$build/fuzz_$name.log" 2>&1; then
    grep -m1 'stat::number_of_executed_units' "$build/fuzz_$name.log" | sed 's/.*: *//; s/$/ runs, clean/'
  else
    echo "FAILED (see build-fuzz/fuzz_$name.log)"
    failed="$failed $name"
  fi
done

if [ -n "$failed" ]; then
  echo "fuzz targets with findings:$failed"
  exit 1
fi
