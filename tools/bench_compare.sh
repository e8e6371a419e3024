#!/bin/sh
# The board benchmark of two builds, run alternately in one loop (the machine is shared: a
# ratio of runs taken side by side holds where an absolute time does not). Per stage kind:
# CPU per bot move over a fixed set of games (`board_bench --games G KIND`: seeds 1 to G, so
# both builds play the same games, checked move and frame counts alike) and the 99th
# percentile of the board step (BM_Step, six fixed games). Each build's median over the
# rounds, the median of the rounds' ratios (new / base) and their lowest and highest, and the
# ratio of each build's best round (load only ever adds time).
#
#   sh tools/bench_compare.sh [--rounds N] [--games G] [--filter REGEX] BASE_BUILD NEW_BUILD
#
# A build is a Release build folder holding bench/board_bench with `--games`. REGEX picks the
# stage kinds (default: all). Needs jq.
set -e
. "$(dirname "$0")/compare_rounds.sh"
rounds=5
games=4
filter="[^/]+"
while [ $# -gt 2 ]; do
    case "$1" in
        --rounds) rounds=$2; shift 2 ;;
        --games) games=$2; shift 2 ;;
        --filter) filter=$2; shift 2 ;;
        *) break ;;
    esac
done
if [ $# -ne 2 ]; then
    echo "usage: bench_compare.sh [--rounds N] [--games G] [--filter REGEX] BASE_BUILD NEW_BUILD" >&2
    exit 2
fi
base=$1
new=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

kinds=$(board_kinds "$new" "$filter" bench_compare.sh) || exit 2

run() {  # build, label, round
    # Kind by kind, so that a burst of load falls on a few kinds of one build, not a whole run.
    for kind in $kinds; do
        "$1/bench/board_bench" --games "$games" "$kind" 2>/dev/null |
            awk -v l="$2" -v r="$3" '$2 == "games" {
                print l, r, $1, "ms_per_move", $9
                print l, r, $1, "moves", $5
                print l, r, $1, "frames", $7
            }' >>"$tmp/figures.txt"
    done
    "$1/bench/board_bench" --benchmark_filter="^BM_Step/($filter)/" --benchmark_format=json \
        2>/dev/null >"$tmp/run.json"
    # One line a figure: label round kind figure value.
    jq -r --arg l "$2" --arg r "$3" '.benchmarks[] | (.name | split("/")) as $n |
        "\($l) \($r) \($n[1]) step_p99_us \(.step_p99_us)"' "$tmp/run.json" >>"$tmp/figures.txt"
}

alternate_rounds "$rounds" "$base" "$new"

awk "$awk_median"'
    function lowest(list,    n, v, i, lo) {
        n = split(list, v, " ")
        lo = v[1]
        for (i = 2; i <= n; i++) if (v[i] + 0 < lo + 0) lo = v[i]
        return lo
    }
    function range(list,    n, v, i, lo, hi) {
        n = split(list, v, " ")
        lo = hi = v[1]
        for (i = 2; i <= n; i++) { if (v[i] + 0 < lo + 0) lo = v[i]; if (v[i] + 0 > hi + 0) hi = v[i] }
        return sprintf("%.3f-%.3f", lo, hi)
    }
    {
        val[$1, $2, $3, $4] = $5
        if (!($3 in seen)) { seen[$3] = 1; kinds[++nk] = $3 }
        if ($2 > nr) nr = $2
    }
    END {
        printf "%-12s %6s %10s %10s %7s %12s %7s %11s %11s %7s\n", "kind", "moves", "base_ms/mv", "new_ms/mv", "ratio", "ratio_range", "best", "base_p99us", "new_p99us", "ratio"
        for (k = 1; k <= nk; k++) {
            kind = kinds[k]
            bm = nm = mr = bp = np = pr = ""
            for (r = 1; r <= nr; r++) {
                for (f = 1; f <= 2; f++) {
                    what = f == 1 ? "moves" : "frames"
                    if (val["base", r, kind, what] != val["new", r, kind, what]) {
                        printf "%s: the builds played different games (%s %s and %s)\n", kind, what, val["base", r, kind, what], val["new", r, kind, what]
                        unfair = 1
                    }
                }
                b = val["base", r, kind, "ms_per_move"]; n = val["new", r, kind, "ms_per_move"]
                bm = bm " " b; nm = nm " " n; mr = mr " " n / b
                b = val["base", r, kind, "step_p99_us"]; n = val["new", r, kind, "step_p99_us"]
                bp = bp " " b; np = np " " n; pr = pr " " n / b
            }
            printf "%-12s %6d %10.4f %10.4f %7.3f %12s %7.3f %11.1f %11.1f %7.3f\n", kind, val["new", 1, kind, "moves"], median(bm), median(nm), median(mr), range(mr), lowest(nm) / lowest(bm), median(bp), median(np), median(pr)
            if (kind == "six_areas") six = median(nm) * 60
        }
        if (six != "") printf "six_areas: a 60-move game at the new build'"'"'s CPU per move: %.1f ms\n", six
        exit unfair
    }
' "$tmp/figures.txt"
