#!/bin/sh
# Times the program's start-up beside a minimal Qt MDI program built with the same flags:
# from launch to the first complete picture (the Drawn Numbers list painted with 9,248 draws;
# the minimal program's child painted), with hyperfine. Offscreen always; under Xvfb with a
# window manager too, where Xvfb and openbox are installed.
#   bench/time_startup.sh [build directory, default build/release]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/release"}
command -v hyperfine >/dev/null || { echo "needs hyperfine (apt-get install hyperfine)"; exit 1; }
cmake --build "$build" --target analysis minimal_mdi >/dev/null
work=$(mktemp -d)
trap 'kill $(cat "$work"/pids 2>/dev/null) 2>/dev/null; rm -rf "$work"' EXIT
cp "$build/analysis" "$work/analysis"
cp "$root/bench/data/LOTNUM.INI" "$work/LOTNUM.INI"
minimal="$build/bench/minimal_mdi"

run() { # $1: label; the environment says which platform
    echo "== $1"
    hyperfine -N --warmup 3 --runs "${RUNS:-30}" \
        -n minimal "env ANALYSIS_STARTUP_PROBE=child $minimal" \
        -n analysis "env ANALYSIS_STARTUP_PROBE=grid_numbers $work/analysis"
}

QT_QPA_PLATFORM=offscreen run "offscreen"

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
    DISPLAY=$display QT_QPA_PLATFORM=xcb run "Xvfb $display with openbox"
fi
