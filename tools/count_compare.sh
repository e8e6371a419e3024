#!/bin/sh
# Instructions per bot move of two builds' board_bench (valgrind --tool=callgrind), per stage
# kind, over the same fixed games (`--games G KIND`, seeds 1 to G). A run of no games is taken
# off each count, so the process's start and the stage's files read before play leave it.
# Counts repeat from run to run: no rounds needed, and the runs may go side by side.
#
#   sh tools/count_compare.sh [--games G] [--jobs J] [--filter REGEX] BASE_BUILD NEW_BUILD
#
# A build is a Release build folder holding bench/board_bench with `--games`.
set -e
. "$(dirname "$0")/compare_rounds.sh"
games=3
jobs=4
filter="[^/]+"
while [ $# -gt 2 ]; do
    case "$1" in
        --games) games=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --filter) filter=$2; shift 2 ;;
        *) break ;;
    esac
done
if [ $# -ne 2 ]; then
    echo "usage: count_compare.sh [--games G] [--jobs J] [--filter REGEX] BASE_BUILD NEW_BUILD" >&2
    exit 2
fi
base=$1
new=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

kinds=$(board_kinds "$new" "$filter" count_compare.sh) || exit 2

# One job a line: label build kind games.
for kind in $kinds; do
    for g in "$games" 0; do
        echo "base $base $kind $g"
        echo "new $new $kind $g"
    done
done >"$tmp/jobs.txt"

# Each job writes "label kind games moves frames instructions" to its own file.
xargs -P "$jobs" -L 1 sh -c '
    out="$0/$1.$3.$4"
    valgrind --tool=callgrind --callgrind-out-file="$out.cg" "$2/bench/board_bench" --games "$4" "$3" >"$out.txt" 2>/dev/null
    ir=$(sed -n "s/^summary: *//p" "$out.cg")
    awk -v l="$1" -v k="$3" -v g="$4" -v ir="$ir" "\$2 == \"games\" { print l, k, g, \$5, \$7, ir }" "$out.txt" >"$out.fig"
    rm -f "$out.cg"
' "$tmp" <"$tmp/jobs.txt"

cat "$tmp"/*.fig | awk -v games="$games" -v kinds="$(echo $kinds)" '
    { ir[$1, $2, $3] = $6; moves[$1, $2, $3] = $4; frames[$1, $2, $3] = $5; seen[$2] = 1 }
    END {
        printf "%-12s %6s %8s %13s %13s %7s\n", "kind", "moves", "frames", "base_Ir/mv", "new_Ir/mv", "ratio"
        n = split(kinds, order, " ")
        for (i = 1; i <= n; i++) {
            k = order[i]
            if (!(k in seen)) continue
            if (moves["base", k, games] != moves["new", k, games] || frames["base", k, games] != frames["new", k, games]) {
                printf "%s: the builds played different games (moves %s and %s)\n", k, moves["base", k, games], moves["new", k, games]
                unfair = 1
            }
            mv = moves["new", k, games]
            b = (ir["base", k, games] - ir["base", k, 0]) / mv
            m = (ir["new", k, games] - ir["new", k, 0]) / mv
            printf "%-12s %6d %8d %13.0f %13.0f %7.3f\n", k, mv, frames["new", k, games], b, m, m / b
        }
        exit unfair
    }
'
