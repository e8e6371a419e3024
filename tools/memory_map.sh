#!/bin/sh
# What holds a program's resident memory at its peak: runs the command, keeps /proc/PID/smaps
# from the moment its resident set was largest (sampled every 10 ms), then prints the resident
# kB of each file mapped (libraries, caches), of the heap and of the other anonymous mappings,
# largest first, with the sums of the files and of the rest, and the true peak as /usr/bin/time
# reports it (a sample may come a little before it; a program that ends within a few ms of
# its peak, such as bench/egl_floor, can be held with its --hold).
#
#   sh tools/memory_map.sh [--top N] COMMAND [ARGUMENTS...]
#
# E.g. sh tools/memory_map.sh build-release/bench/egl_floor, or a headless quillon run.
set -e
top=25
if [ "${1:-}" = --top ]; then
    top=$2
    shift 2
fi
if [ $# -lt 1 ]; then
    echo "usage: memory_map.sh [--top N] COMMAND [ARGUMENTS...]" >&2
    exit 2
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
/usr/bin/time -f "%M" -o "$tmp/time" "$@" >"$tmp/out" 2>&1 &
pid=$!
best=0
run=
while kill -0 "$pid" 2>/dev/null; do
    # The command is the child of /usr/bin/time.
    [ -n "$run" ] || run=$(awk '{ print $1 }' "/proc/$pid/task/$pid/children" 2>/dev/null || true)
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$run/status" 2>/dev/null || true)
    if [ -n "$rss" ] && [ "$rss" -gt "$best" ] && cp "/proc/$run/smaps" "$tmp/smaps.new" 2>/dev/null; then
        best=$rss
        mv "$tmp/smaps.new" "$tmp/smaps"
    fi
    sleep 0.01
done
wait "$pid" || echo "(the command failed: $(tail -n 1 "$tmp/out"))"
if [ ! -s "$tmp/smaps" ]; then
    echo "no sample: the command ended too soon" >&2
    exit 1
fi
echo "peak: $(tail -n 1 "$tmp/time") kB (/usr/bin/time); sampled: $best kB"
awk -v top="$top" '
    # A mapping line: address range, permissions, offset, device, inode, then the path if any.
    $1 ~ /^[0-9a-f]+-[0-9a-f]+$/ { name = NF >= 6 ? $6 : "[anon]"; next }
    $1 == "Rss:" { rss[name] += $2; if (name ~ /^\//) files += $2; else other += $2 }
    END {
        for (n in rss) if (rss[n] > 0) printf "%8d %s\n", rss[n], n
        printf "%8d = files\n%8d = heap, stacks and other anonymous\n", files, other > "/dev/stderr"
    }' "$tmp/smaps" 2>"$tmp/sums" | sort -rn | head -n "$top"
cat "$tmp/sums"
