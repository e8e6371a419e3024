#!/bin/sh
# The bot's sweep over every shipped stage from two builds, game by game: the same wins, the
# same end states and the same hash of every frame of every game.
#
#   sh tools/sweep_compare.sh [--seeds N] [--workers W] BASE_BUILD NEW_BUILD
#   sh tools/sweep_compare.sh BASE_RESULTS.txt NEW_RESULTS.txt
#
# A build is a build folder holding tests/board_sweep (both need the --results option); two
# files are results written by board_sweep --results. Exit status 0 when every game matches.
set -e
seeds=100
workers=8
while [ $# -gt 2 ]; do
    case "$1" in
        --seeds) seeds=$2; shift 2 ;;
        --workers) workers=$2; shift 2 ;;
        *) break ;;
    esac
done
if [ $# -ne 2 ]; then
    echo "usage: sweep_compare.sh [--seeds N] [--workers W] BASE_BUILD NEW_BUILD | BASE.txt NEW.txt" >&2
    exit 2
fi

results() {  # build-or-file, output
    if [ -f "$1" ]; then
        cp "$1" "$2"
    else
        "$1/tests/board_sweep" --seeds "$seeds" --workers "$workers" --results "$2" | tail -n 2 >&2
    fi
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
results "$1" "$tmp/base.txt"
results "$2" "$tmp/new.txt"

# Columns: stage event seed built ended state swaps moves_left timer_out frames hash.
awk '
    /^#/ { next }
    FNR == NR { base[$1 " " $2 " " $3] = $0; next }
    {
        key = $1 " " $2 " " $3
        games++
        won_new += ($6 == 8)
        if (!(key in base)) { missing++; next }
        split(base[key], b, " ")
        won_base += (b[6] == 8)
        if (base[key] != $0) {
            differ++
            if (differ <= 20) printf "differs: %s\n   base: %s\n    new: %s\n", key, base[key], $0
        }
    }
    END {
        printf "games %d; won: base %d, new %d; differing %d; missing from base %d\n", games, won_base, won_new, differ, missing
        exit (differ > 0 || missing > 0 || games == 0) ? 1 : 0
    }
' "$tmp/base.txt" "$tmp/new.txt"
