#!/bin/sh
# Where the start-up goes: the program and the minimal MDI program (bench/startup/minimal_mdi),
# each from launch to its first complete picture (shell/StartupProbe), split by who does the
# work: (a) our code, (b) Qt (Core, Gui, Widgets, the platform, style and image plugins),
# (c) fonts (fontconfig with its XML parser expat, freetype, harfbuzz), (d) the dynamic loader
# (ld.so: relocations, symbol look-ups, dlopen), (e) the rest (libc with malloc, libstdc++,
# zlib, libpng, glib, ICU, the X libraries) and, for time only, (f) the kernel.
#   bench/startup_profile.sh [build directory, default build/release]
# Offscreen always; under Xvfb with openbox too, where they are installed (STARTUP_DISPLAY
# names the display, else Xvfb picks a free one).
#
# Instructions: one run under callgrind each, the whole process (the loader before main
# included), counted as each library's own instructions (self cost): a callee's instructions
# count for the callee, never for its caller, so the columns add up to the total exactly. Qt
# drawing our widgets counts as Qt; the difference between the programs is then what our code
# asks of each library.
# Time: RUNS turns (default 20), each program once a turn under perf (cpu-clock, a sample
# every 0.1 ms of CPU) and once timed plainly by hyperfine. The CPU table counts perf's samples
# by library, kernel included, as milliseconds a run (the mean): the CPU of every thread
# (Qt's D-Bus thread under X too), which may add up to more than the wall time; waiting for
# the X server or the window manager is in neither program's CPU. The wall time is the
# plain runs' median. Without perf or hyperfine the time table is left out.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/release"}
command -v valgrind >/dev/null || { echo "needs valgrind"; exit 1; }
cmake --build "$build" --target analysis minimal_mdi >/dev/null
work=$(mktemp -d)
trap 'kill $(cat "$work"/pids 2>/dev/null) 2>/dev/null; rm -rf "$work"' EXIT
# A signal ends the script through its exit, so that the servers it started end too.
trap 'exit 1' HUP INT PIPE TERM
cp "$build/analysis" "$work/analysis"
cp "$root/bench/data/LOTNUM.INI" "$work/LOTNUM.INI"
minimal="$build/bench/minimal_mdi"
runs=${RUNS:-20}

# The category of a library's path (or perf's name of it), as the header above describes.
category='
function category(o) {
    if (o ~ /\/analysis$|^analysis$|minimal_mdi$/) return "a"
    if (o ~ /libQt6|qt6\/plugins|^libq[a-z]*\.so/) return "b"
    if (o ~ /libfontconfig|libfreetype|libharfbuzz|libexpat|libgraphite2/) return "c"
    if (o ~ /ld-linux/) return "d"
    if (o ~ /kernel/) return "f"
    return "e"
}'

# Self cost (Ir) per library from a callgrind file (positions: line, events: Ir). The line
# after "calls=" is the call's inclusive cost, the callee's: skipped. Names are compressed:
# "(n) name" defines n (in ob= or cob=), "(n)" refers to it.
selfcost() {
    awk "$category"'
    function name(s,   id, rest) {
        if (match(s, /^\([0-9]+\)/)) {
            id = substr(s, 2, RLENGTH - 2); rest = substr(s, RLENGTH + 1); sub(/^ /, "", rest)
            if (rest != "") names[id] = rest
            return names[id]
        }
        return s
    }
    /^ob=/ { ob = name(substr($0, 4)); next }
    /^cob=/ { name(substr($0, 5)); next }
    /^calls=/ { skip = 1; next }
    /^[0-9+*-]/ { if (skip) { skip = 0; next } cost[category(ob)] += $2; next }
    END { for (c in cost) printf "%s %d\n", c, cost[c] }' "$1"
}

# Milliseconds of CPU a run per category from perf's sample counts by library (its report's
# "percent samples library" lines, in file $1; a sample is 0.1 ms) over $2 runs.
cputime() {
    awk "$category"'
    NF >= 3 { ms[category($3)] += $2 * 0.1 / '"$2"' }
    END { for (c in ms) printf "%s %.2f\n", c, ms[c] }' "$1"
}

# A table from two files of "category value" lines (the program's, the minimal program's).
table() { # $1: program file, $2: minimal file, $3: unit, $4: number format
    awk -v unit="$3" -v fmt="$4" '
    BEGIN { split("a b c d e f", order, " ")
            label["a"] = "(a) our code"; label["b"] = "(b) Qt"; label["c"] = "(c) fontconfig, freetype, harfbuzz"
            label["d"] = "(d) dynamic loader"; label["e"] = "(e) libc, malloc, the rest"; label["f"] = "(f) kernel" }
    FNR == NR { a[$1] = $2; next }
    { m[$1] = $2 }
    END {
        printf "| %s | program | minimal | difference |\n|---|---|---|---|\n", unit
        for (i = 1; i <= 6; ++i) { c = order[i]; if (!(c in a) && !(c in m)) continue
            printf "| %s | " fmt " | " fmt " | " fmt " |\n", label[c], a[c], m[c], a[c] - m[c]; ta += a[c]; tm += m[c] }
        printf "| total | " fmt " | " fmt " | " fmt " (%.2f x) |\n", ta, tm, ta - tm, ta / tm
    }' "$1" "$2"
}

profile() { # $1: label
    echo "== $1"
    # Under X, Qt's D-Bus thread forks to look for a session bus: that child writes a file of
    # its own (%p); the program's is the largest.
    rm -f "$work"/cg.*
    (cd "$work" && ANALYSIS_STARTUP_PROBE=grid_numbers valgrind --tool=callgrind --callgrind-out-file="$work/cg.program.%p" \
        "$work/analysis" >/dev/null 2>&1)
    ANALYSIS_STARTUP_PROBE=child valgrind --tool=callgrind --callgrind-out-file="$work/cg.minimal.%p" "$minimal" >/dev/null 2>&1
    for prog in program minimal; do
        selfcost "$(ls -S "$work"/cg.$prog.* | head -n 1)" | awk '{ printf "%s %.1f\n", $1, $2 / 1e6 }' > "$work/ir.$prog"
    done
    echo "Instructions to the first picture (millions, each library's own, callgrind):"
    echo
    table "$work/ir.program" "$work/ir.minimal" "M instructions" "%.1f"
    echo
    if ! command -v perf >/dev/null || ! command -v hyperfine >/dev/null ||
        ! perf record -q -e cpu-clock -o "$work/probe.data" true >/dev/null 2>&1; then
        echo "(no perf or hyperfine: no time table)"
        return
    fi
    # The two programs take turns, a run under perf and a plain run timed by hyperfine each.
    pick() { # $1: program or minimal; sets the probe's widget and the program's path
        if [ "$1" = program ]; then probe=grid_numbers; exe="$work/analysis"; else probe=child; exe="$minimal"; fi
    }
    : > "$work/samples.program"; : > "$work/samples.minimal"; : > "$work/wall.program"; : > "$work/wall.minimal"
    turn=0
    while [ $turn -le "$runs" ]; do
        for prog in program minimal; do
            pick $prog
            (cd "$work" && perf record -q -e cpu-clock -c 100000 -o "$work/perf.data" -- \
                env ANALYSIS_STARTUP_PROBE=$probe "$exe" >/dev/null 2>&1)
            (cd "$work" && hyperfine -N --runs 1 --export-csv "$work/run.csv" "env ANALYSIS_STARTUP_PROBE=$probe $exe" >/dev/null 2>&1)
            # Turn 0 warms the caches up and is not counted.
            if [ $turn -gt 0 ]; then
                perf report -i "$work/perf.data" --sort dso --stdio -q -n 2>/dev/null >> "$work/samples.$prog"
                tail -n 1 "$work/run.csv" | cut -d, -f2 >> "$work/wall.$prog"
            fi
        done
        turn=$((turn + 1))
    done
    cputime "$work/samples.program" "$runs" > "$work/ms.program"
    cputime "$work/samples.minimal" "$runs" > "$work/ms.minimal"
    median() { sort -g "$1" | awk '{ v[NR] = $1 * 1000 } END { printf "%.1f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
    echo "CPU to the first picture (ms a run, mean of $runs runs under perf, every thread, kernel included):"
    echo
    table "$work/ms.program" "$work/ms.minimal" "ms of CPU" "%.1f"
    echo
    wp=$(median "$work/wall.program"); wm=$(median "$work/wall.minimal")
    awk -v p="$wp" -v m="$wm" 'BEGIN { printf "Wall time, median of %d plain runs (hyperfine): program %.1f ms, minimal %.1f ms, %.2f x\n", '"$runs"', p, m, p / m }'
    echo
}

QT_QPA_PLATFORM=offscreen; export QT_QPA_PLATFORM
profile offscreen

if command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
    if [ -n "${STARTUP_DISPLAY:-}" ]; then
        display=:$STARTUP_DISPLAY
        Xvfb "$display" -screen 0 1280x900x24 >/dev/null 2>&1 & echo $! >> "$work/pids"
        sleep 1
    else
        Xvfb -displayfd 3 -screen 0 1280x900x24 3>"$work/display" >/dev/null 2>&1 & echo $! >> "$work/pids"
        while [ ! -s "$work/display" ]; do sleep 0.1; done
        display=:$(cat "$work/display")
    fi
    DISPLAY=$display openbox >/dev/null 2>&1 & echo $! >> "$work/pids"
    sleep 1
    DISPLAY=$display; export DISPLAY
    QT_QPA_PLATFORM=xcb
    profile "Xvfb $display with openbox"
fi
