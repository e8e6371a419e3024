#!/bin/sh
# A fuzz target of two builds, run alternately in one loop (the machine is shared: a ratio of
# runs taken side by side holds where an absolute speed does not). Each round runs each build's
# target for the same time on a fresh copy of the same seeds, the build that goes first
# alternating; per run the executions a second (libFuzzer's own figure; the runs over the run's
# wall time; and, with GNU time, over the CPU time it took, which a loaded machine bends less),
# then each build's median over the rounds and the median of the rounds' ratios (new / base).
#
#   sh tools/fuzz_compare.sh [--rounds N] [--seconds S] [--target NAME] [--corpus DIR] BASE_BUILD NEW_BUILD
#
# A build is a fuzz build folder holding tests/fuzz/fuzz_NAME (tools/fuzz.sh makes build-fuzz/).
# NAME defaults to board, DIR to the committed seeds tests/fuzz/corpus/NAME, N to 6, S to 60.
set -eu
. "$(dirname "$0")/compare_rounds.sh"
rounds=6
seconds=60
target=board
corpus=""
while [ $# -gt 2 ]; do
    case "$1" in
        --rounds) rounds=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --target) target=$2; shift 2 ;;
        --corpus) corpus=$2; shift 2 ;;
        *) break ;;
    esac
done
if [ $# -ne 2 ]; then
    echo "usage: fuzz_compare.sh [--rounds N] [--seconds S] [--target NAME] [--corpus DIR] BASE_BUILD NEW_BUILD" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
[ -n "$corpus" ] || corpus="$root/tests/fuzz/corpus/$target"
base="$1/tests/fuzz/fuzz_$target"
new="$2/tests/fuzz/fuzz_$target"
for bin in "$base" "$new"; do
    [ -x "$bin" ] || { echo "no fuzz target $bin" >&2; exit 2; }
done
[ -d "$corpus" ] || { echo "no corpus $corpus" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run() {  # binary, label, round
    rm -rf "$tmp/corpus" "$tmp/artifacts"
    mkdir -p "$tmp/artifacts"
    cp -R "$corpus" "$tmp/corpus"
    timed=""
    [ -x /usr/bin/time ] && timed="/usr/bin/time -f %U+%S -o $tmp/cpu"
    echo 0 >"$tmp/cpu"
    start=$(date +%s.%N)
    # A finding ends the run early: its speed still counts, and the log says what it was.
    $timed "$1" -max_total_time="$seconds" -timeout=60 -print_final_stats=1 -seed="$3" \
        -artifact_prefix="$tmp/artifacts/" "$tmp/corpus" >"$tmp/log" 2>&1 || echo "$2 round $3: the run ended with a finding" >&2
    end=$(date +%s.%N)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$tmp/log")
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$tmp/log")
    cpu=$(tail -n 1 "$tmp/cpu" | awk -F+ '{ print $1 + $2 }')
    echo "$2 $3 ${runs:-0} ${speed:-0} $start $end $cpu" >>"$tmp/figures.txt"
}

alternate_rounds "$rounds" "$base" "$new"

awk -v target="$target" -v seconds="$seconds" "$awk_median"'
    function rate(runs, time) { return time > 0 ? runs / time : 0 }
    function ratio(a, b) { return b > 0 ? a / b : 0 }
    {
        runs[$1, $2] = $3; lib[$1, $2] = $4; wall[$1, $2] = rate($3, $6 - $5); cpu[$1, $2] = rate($3, $7)
        if ($2 > nr) nr = $2
    }
    END {
        printf "fuzz_%s, %d rounds of %d s a build; executions a second by wall time (libFuzzer) and by CPU time\n", target, nr, seconds
        printf "%5s %9s %8s %8s %9s %8s %8s %8s %8s %8s\n", "round", "base_runs", "base_w/s", "base_c/s",
            "new_runs", "new_w/s", "new_lib", "new_c/s", "ratio_w", "ratio_c"
        for (r = 1; r <= nr; r++) {
            rw = ratio(wall["new", r], wall["base", r]); rc = ratio(cpu["new", r], cpu["base", r])
            printf "%5d %9d %8.2f %8.2f %9d %8.1f %8d %8.1f %8.1f %8.1f\n", r, runs["base", r], wall["base", r], cpu["base", r],
                runs["new", r], wall["new", r], lib["new", r], cpu["new", r], rw, rc
            bw = bw " " wall["base", r]; nw = nw " " wall["new", r]; bc = bc " " cpu["base", r]; nc = nc " " cpu["new", r]
            qw = qw " " rw; qc = qc " " rc; lb = lb " " lib["base", r]; ln = ln " " lib["new", r]
        }
        printf "median, wall: base %.2f exec/s (libFuzzer %s), new %.1f exec/s (libFuzzer %s), new / base %.1f\n",
            median(bw), median(lb), median(nw), median(ln), median(qw)
        printf "median, CPU:  base %.2f exec/s, new %.1f exec/s, new / base %.1f\n", median(bc), median(nc), median(qc)
    }
' "$tmp/figures.txt"
