# What the comparisons of two builds share (bench_compare.sh, count_compare.sh, fuzz_compare.sh), sourced.

# Calls the sourcing script's `run BUILD LABEL ROUND` for both builds, ROUNDS times, labelled
# base and new.
alternate_rounds() {  # rounds, base build, new build
    r=1
    while [ "$r" -le "$1" ]; do
        # Alternate which build goes first, so that neither always meets the same load.
        if [ $((r % 2)) -eq 1 ]; then
            run "$2" base "$r"
            run "$3" new "$r"
        else
            run "$3" new "$r"
            run "$2" base "$r"
        fi
        echo "round $r of $1 done" >&2
        r=$((r + 1))
    done
}

# For the awk programs that sum the rounds up: median(list) of numbers separated by spaces.
awk_median='
    function median(list,    n, v, i, j, t) {
        n = split(list, v, " ")
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
'

# The stage kinds of a build's board_bench whose names match REGEX, one a line; fails with a
# line naming the script when none does.
board_kinds() {  # build, regex, script name
    found=$("$1/bench/board_bench" --benchmark_list_tests=true | sed -n 's|^BM_Step/\([^/]*\)/.*$|\1|p' | grep -E "^($2)\$" || true)
    if [ -z "$found" ]; then
        echo "$3: no stage kind matches $2" >&2
        return 2
    fi
    printf '%s\n' "$found"
}
