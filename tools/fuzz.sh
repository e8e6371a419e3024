#!/bin/sh
# Builds the libFuzzer targets in build-fuzz/ and runs each for a while on its seeds.
#   tools/fuzz.sh [-j jobs] [seconds per target, default 60] [target names without "fuzz_"...]
# With -j, that many targets run at once (default 1). New inputs go to build-fuzz/corpus/<name>/
# (the committed seeds stay as they are); a finding leaves its input in
# build-fuzz/artifacts/<name>/ and the log in build-fuzz/fuzz_<name>.log. Any sanitizer report,
# crash, leak or input that runs longer than 60 s fails the target, and the script.
set -eu

jobs=1
if [ "${1:-}" = -j ]; then
  jobs=$2
  shift 2
fi
seconds=${1:-60}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQUILLON_FUZZ=ON -DQUILLON_TESTS=OFF -DQUILLON_BENCH=OFF >/dev/null
cmake --build "$build"

# One target: its result goes to a file of its own, so targets can run side by side.
run() {
  name=$1
  bin="$build/tests/fuzz/fuzz_$name"
  work="$build/corpus/$name"
  seeds="$root/tests/fuzz/corpus/$name"
  mkdir -p "$work" "$build/artifacts/$name"
  dirs="$work"
  [ -d "$seeds" ] && dirs="$work $seeds"
  log="$build/fuzz_$name.log"
  # shellcheck disable=SC2086
  if "$bin" -max_total_time="$seconds" -timeout=60 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$name/" $dirs >"$log" 2>&1; then
    runs=$(grep -m1 'stat::number_of_executed_units' "$log" | sed 's/.*: *//' || true)
    speed=$(grep -m1 'stat::average_exec_per_sec' "$log" | sed 's/.*: *//' || true)
    echo "$name: ${seconds}s, $runs runs ($speed a second), clean" >"$build/fuzz_$name.result"
  else
    echo "$name: FAILED (see build-fuzz/fuzz_$name.log)" >"$build/fuzz_$name.result"
  fi
}

names=""
for bin in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin")
  name=${name#fuzz_}
  if [ $# -gt 0 ]; then
    wanted=no
    for w in "$@"; do [ "$w" = "$name" ] && wanted=yes; done
    [ $wanted = yes ] || continue
  fi
  names="$names $name"
done

running=0
for name in $names; do
  rm -f "$build/fuzz_$name.result"
  run "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait
    running=0
  fi
done
wait

failed=""
for name in $names; do
  if [ -f "$build/fuzz_$name.result" ]; then
    cat "$build/fuzz_$name.result"
    grep -q clean "$build/fuzz_$name.result" || failed="$failed $name"
  else
    echo "$name: FAILED (no result)"
    failed="$failed $name"
  fi
done

if [ -n "$failed" ]; then
  echo "fuzz targets with findings:$failed"
  exit 1
fi
