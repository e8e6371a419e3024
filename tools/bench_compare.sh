#!/bin/sh
# The board benchmark of two builds, run alternately in one loop (the machine is shared: a
# ratio of runs taken side by side holds where an absolute time does not). Per stage kind: CPU
# per bot move and the 99th percentile of the board step, each build's median over the rounds
# and the median of the rounds' ratios (new / base).
#
#   sh tools/bench_compare.sh [--rounds N] [--filter REGEX] BASE_BUILD NEW_BUILD
#
# A build is a Release build folder holding bench/board_bench. REGEX picks the stage kinds
# (default: all). Needs jq.
set -e
. "$(dirname "$0")/compare_rounds.sh"
rounds=3
filter="[^/]+"
while [ $# -gt 2 ]; do
    case "$1" in
        --rounds) rounds=$2; shift 2 ;;
        --filter) filter=$2; shift 2 ;;
        *) break ;;
    esac
done
if [ $# -ne 2 ]; then
    echo "usage: bench_compare.sh [--rounds N] [--filter REGEX] BASE_BUILD NEW_BUILD" >&2
    exit 2
fi
base=$1
new=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run() {  # build, label, round
    "$1/bench/board_bench" --benchmark_filter="^BM_(Bot_Game|Step)/($filter)/" --benchmark_format=json \
        2>/dev/null >"$tmp/run.json"
    # One line a figure: label round kind figure value.
    jq -r --arg l "$2" --arg r "$3" '.benchmarks[] |
        (.name | split("/")) as $n |
        if $n[0] == "BM_Bot_Game" then
            "\($l) \($r) \($n[1]) ms_per_move \(1000 / .moves_per_cpu_s)",
            "\($l) \($r) \($n[1]) moves_per_game \(.cpu_ms_per_game * .moves_per_cpu_s / 1000)"
        else
            "\($l) \($r) \($n[1]) step_p99_us \(.step_p99_us)"
        end' "$tmp/run.json" >>"$tmp/figures.txt"
}

alternate_rounds "$rounds" "$base" "$new"

awk "$awk_median"'
    {
        val[$1, $2, $3, $4] = $5
        if (!($3 in seen)) { seen[$3] = 1; kinds[++nk] = $3 }
        if ($2 > nr) nr = $2
    }
    END {
        printf "%-12s %10s %10s %7s %11s %11s %7s %8s\n", "kind", "base_ms/mv", "new_ms/mv", "ratio", "base_p99us", "new_p99us", "ratio", "moves"
        for (k = 1; k <= nk; k++) {
            kind = kinds[k]
            bm = nm = mr = bp = np = pr = mv = ""
            for (r = 1; r <= nr; r++) {
                b = val["base", r, kind, "ms_per_move"]; n = val["new", r, kind, "ms_per_move"]
                bm = bm " " b; nm = nm " " n; mr = mr " " n / b
                b = val["base", r, kind, "step_p99_us"]; n = val["new", r, kind, "step_p99_us"]
                bp = bp " " b; np = np " " n; pr = pr " " n / b
                mv = mv " " val["new", r, kind, "moves_per_game"]
            }
            printf "%-12s %10.4f %10.4f %7.3f %11.1f %11.1f %7.3f %8.1f\n", kind, median(bm), median(nm), median(mr), median(bp), median(np), median(pr), median(mv)
            if (kind == "six_areas") six = median(nm) * 60
        }
        if (six != "") printf "six_areas: a 60-move game at the new build'"'"'s CPU per move: %.1f ms\n", six
    }
' "$tmp/figures.txt"
