#!/bin/sh
# Peak resident memory of headless runs that draw, for one build or two side by side (run
# alternately, so each pair meets the same machine). The runs: the scripted player through the
# title, the world map and stage 1, with a screenshot every 30 frames, drawn by each renderer in
# Korean (its first run agrees to the two terms boxes first) and in French; and every tour, in
# English and in Korean, drawn by each renderer. A run that peaks at LIMIT or above is marked
# "over". The first row, mesa_floor, is bench/egl_floor: Mesa's EGL and driver with nothing of
# ours but a context, one texture, one draw and one read-back, the least any gles run can take
# (its shader variant comes from Mesa's disk cache once run; the first run ever takes more).
#
#   sh tools/memory_peak.sh [--limit MB] [--filter REGEX] [--all] [BASE_BUILD] NEW_BUILD
#
# A build is a Release build folder holding host/quillon and its generated art. REGEX picks
# runs by name (e.g. "play" or "tour_launch"). Figures are in kB, as /usr/bin/time reports them.
set -e
limit=64
filter=.
all=
while [ $# -gt 1 ]; do
    case "$1" in
        --limit) limit=$2; shift 2 ;;
        --filter) filter=$2; shift 2 ;;
        --all) all=1; shift ;;
        *) break ;;
    esac
done
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: memory_peak.sh [--limit MB] [--filter REGEX] [--all] [BASE_BUILD] NEW_BUILD" >&2
    exit 2
fi
if [ $# -eq 2 ]; then
    base=$1
    new=$2
else
    base=
    new=$1
fi
here=$(cd "$(dirname "$0")/.." && pwd)
play=$here/tests/fixtures/host/play_stage_one.txt
start=1798761600
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A Korean first run shows the terms boxes before the title: both agree buttons, then the
# same player 300 frames later.
{
    echo "400 tap 183 442"
    echo "460 tap 183 55"
    grep -v '^#' "$play" | awk 'NF { $1 = $1 + 300; print }'
} >"$tmp/play_ko.txt"

# The world map, reached as the player does, dragged to its far end and back, five times.
{
    echo "400 tap 240 275"
    awk 'BEGIN { f = 800; for (i = 0; i < 5; ++i) { for (j = 0; j < 20; ++j) { print f " drag 240 650 240 150 10"; f += 25 }
                                                   for (j = 0; j < 20; ++j) { print f " drag 240 150 240 650 10"; f += 25 } } }'
} >"$tmp/map_scroll.txt"

# Stages played one after another on one save: the player's script wins stage 1; then the
# result popup's Next leads to the world map, where the same taps open the next stage, and
# the same swaps are tried there, each round 3800 frames on.
{
    grep -v '^#' "$play" | awk 'NF'
    for round in 1 2 3 4 5; do
        echo "$((4300 + (round - 1) * 3800)) tap 240 225"
        grep -v '^#' "$play" | awk -v d=$((round * 3800)) 'NF && $1 >= 700 { $1 = $1 + d; print }'
    done
} >"$tmp/play_long.txt"

languages="en ko ja fr ru pt de es th it in vi zh-rCN zh-rTW hi tr"

tour() {  # entry, language, renderer, name suffix
    extra=
    [ "$1" = social ] && extra="--host-profile signed-in"
    [ "$1" = event ] && extra="--config $here/tests/fixtures/host/event_config.txt"
    echo "tour_$1_$2$4|--tour $1 --language $2 --renderer $3 $extra"
}

# name|arguments ("floor": bench/egl_floor)
runs() {
    echo "mesa_floor|floor"
    for r in soft gles; do
        echo "play_${r}_ko|--frames 4800 --script $tmp/play_ko.txt --every 30 --renderer $r --language ko"
        echo "play_${r}_fr|--frames 4500 --script $play --every 30 --renderer $r --language fr"
    done
    for r in soft gles; do
        suffix=
        [ "$r" = gles ] && suffix=_gles
        for l in en ko; do
            for e in launch social stages event editor; do
                [ "$e" = editor ] && [ "$l" != en ] && continue
                tour "$e" "$l" "$r" "$suffix"
            done
        done
    done
    [ -n "$all" ] || return 0
    for l in $languages; do
        [ "$l" = en ] || [ "$l" = ko ] && continue
        for e in launch social stages event; do tour "$e" "$l" soft ""; done
    done
    echo "tour_edited_en|edited"
    echo "play_every_frame|--frames 4500 --script $play --every 1 --renderer soft"
    echo "map_scroll|--frames 6000 --script $tmp/map_scroll.txt --every 30 --renderer soft"
    echo "play_long|--frames 23000 --script $tmp/play_long.txt --every 30 --renderer soft"
}

peak() {  # build, arguments: the peak in kB ("-" when the build has no bench/egl_floor)
    rm -rf "$tmp/save" "$tmp/shots"
    if [ "$2" = floor ]; then
        if [ ! -x "$1/bench/egl_floor" ]; then
            echo -
            return
        fi
        /usr/bin/time -f "%M" -o "$tmp/time" "$1/bench/egl_floor" >/dev/null 2>&1 || true
        tail -n 1 "$tmp/time"
        return
    fi
    if [ "$2" = edited ]; then
        # The editor's tour saves the edited stage; the edited tour plays it from that save.
        "$1/host/quillon" --headless --start-time $start --save-dir "$tmp/save/" --tour editor >/dev/null 2>&1 || true
        /usr/bin/time -f "%M" -o "$tmp/time" "$1/host/quillon" --headless --start-time $start --save-dir "$tmp/save/" \
            --screenshot "$tmp/shots/" --tour edited --edited-maps >/dev/null 2>&1 || true
        tail -n 1 "$tmp/time"
        return
    fi
    # shellcheck disable=SC2086
    /usr/bin/time -f "%M" -o "$tmp/time" "$1/host/quillon" --headless --start-time $start --save-dir "$tmp/save/" \
        --screenshot "$tmp/shots/" $2 >/dev/null 2>&1 || true
    tail -n 1 "$tmp/time"
}

mark() {  # kB
    if [ "$1" = - ]; then
        echo -
    elif [ "$1" -ge $((limit * 1024)) ]; then
        echo over
    else
        echo ok
    fi
}

ratio() {  # new kB, base kB
    if [ "$1" = - ] || [ "$2" = - ]; then echo -; else echo "$1 $2" | awk '{ printf "%.2f", $1 / $2 }'; fi
}

if [ -n "$base" ]; then
    printf "%-20s %10s %10s %6s  %s\n" run "base kB" "new kB" ratio "new under ${limit} MB"
else
    printf "%-20s %10s  %s\n" run "kB" "under ${limit} MB"
fi
runs | grep -E "^[^|]*($filter)" | while IFS='|' read -r name args; do
    if [ -n "$base" ]; then
        b=$(peak "$base" "$args")
        n=$(peak "$new" "$args")
        printf "%-20s %10s %10s %6s  %s\n" "$name" "$b" "$n" "$(ratio "$n" "$b")" "$(mark "$n")"
    else
        n=$(peak "$new" "$args")
        printf "%-20s %10s  %s\n" "$name" "$n" "$(mark "$n")"
    fi
done
