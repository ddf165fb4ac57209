#!/bin/sh
# Times the program's start-up beside a minimal Qt MDI program built with the same flags:
# from launch to the first complete picture (the Drawn Numbers list painted with 9,248 draws;
# the minimal program's child painted), with hyperfine. Offscreen always; under Xvfb with a
# window manager too, where Xvfb and openbox are installed.
#   bench/time_startup.sh [build directory, default build/release]
# On a shared machine the load drifts from second to second: the two programs take turns,
# one run each (RUNS turns, default 100), every run timed by hyperfine. The figures are the
# fastest run, the first quartile and the median of each program, and their ratios.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/release"}
command -v hyperfine >/dev/null || { echo "needs hyperfine (apt-get install hyperfine)"; exit 1; }
cmake --build "$build" --target analysis minimal_mdi >/dev/null
work=$(mktemp -d)
trap 'kill $(cat "$work"/pids 2>/dev/null) 2>/dev/null; rm -rf "$work"' EXIT
# A signal ends the script through its exit, so that the servers it started end too.
trap 'exit 1' HUP INT PIPE TERM
cp "$build/analysis" "$work/analysis"
cp "$root/bench/data/LOTNUM.INI" "$work/LOTNUM.INI"
minimal="$build/bench/minimal_mdi"

once() { # $1: name, $2: probe, $3: program; appends the run's seconds to $work/times.$1
    hyperfine -N --runs 1 --export-csv "$work/run.csv" -n "$1" "env ANALYSIS_STARTUP_PROBE=$2 $3" >"$work/error" 2>&1 || { cat "$work/error" >&2; return 1; }
    tail -n 1 "$work/run.csv" | cut -d, -f2 >> "$work/times.$1"
}

# The fastest, the first quartile and the median of a file of seconds, in milliseconds.
figures() {
    sort -g "$1" | awk '{ v[NR] = $1 * 1000 } END { printf "%.1f %.1f %.1f\n", v[1], v[int((NR + 3) / 4)], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

run() { # $1: label, $2: Qt platform
    echo "== $1"
    QT_QPA_PLATFORM=$2
    export QT_QPA_PLATFORM
    : > "$work/times.minimal"
    : > "$work/times.analysis"
    for warm in 1 2 3; do
        once warmup child "$minimal"
        once warmup grid_numbers "$work/analysis"
    done
    turn=1
    while [ "$turn" -le "${RUNS:-100}" ]; do
        once minimal child "$minimal"
        once analysis grid_numbers "$work/analysis"
        turn=$((turn + 1))
    done
    set -- $(figures "$work/times.minimal") $(figures "$work/times.analysis")
    echo "minimal:  fastest $1 ms, first quartile $2 ms, median $3 ms"
    echo "analysis: fastest $4 ms, first quartile $5 ms, median $6 ms"
    awk -v a="$1 $2 $3" -v b="$4 $5 $6" 'BEGIN { split(a, m); split(b, n);
        printf "analysis / minimal: %.2f x fastest, %.2f x first quartile, %.2f x median\n", n[1] / m[1], n[2] / m[2], n[3] / m[3] }'
}

run offscreen offscreen

if command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
    # A display of its own: STARTUP_DISPLAY, or the first free one Xvfb finds.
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
    run "Xvfb $display with openbox" xcb
fi
