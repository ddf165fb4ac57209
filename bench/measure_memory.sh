#!/bin/sh
# The draws' share of the program's peak resident size: the peak (VmHWM) of the program
# started with the example results file of 9,248 draws (bench/data/LOTNUM.INI) minus the
# peak of the same program with an empty LOTNUM.INI, each up to the first painted list
# of the Drawn Numbers window (the start-up probe ends the program there), offscreen
# unless PLATFORM says otherwise.
# Runs both alternately and prints every pair and the medians.
#   bench/measure_memory.sh [build directory, default build/release]
# RUNS sets the number of pairs (9); PLATFORM another Qt platform than offscreen, e.g.
#   PLATFORM=xcb DISPLAY=:1 bench/measure_memory.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/release"}
runs=${RUNS:-9}
platform=${PLATFORM:-offscreen}
cmake --build "$build" --target analysis >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/full" "$work/empty"
cp "$build/analysis" "$work/full/analysis"
cp "$build/analysis" "$work/empty/analysis"
cp "$root/bench/data/LOTNUM.INI" "$work/full/LOTNUM.INI"
: >"$work/empty/LOTNUM.INI"

peak() { # $1: directory; prints the peak in kB
    QT_QPA_PLATFORM=$platform ANALYSIS_STARTUP_PROBE=grid_numbers "$1/analysis" 2>&1 >/dev/null |
        sed -n 's/^startup-probe: peak resident \([0-9]*\) kB$/\1/p'
}

i=0
while [ "$i" -lt "$runs" ]; do
    full=$(peak "$work/full")
    empty=$(peak "$work/empty")
    [ -n "$full" ] && [ -n "$empty" ] || { echo "the program printed no peak (is the start-up probe built in?)"; exit 1; }
    echo "$full $empty"
    i=$((i + 1))
done >"$work/pairs"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "peak resident kB: with 9,248 draws, with an empty file, difference"
awk '{ print $1, $2, $1 - $2 }' "$work/pairs"
full=$(awk '{ print $1 }' "$work/pairs" | median)
empty=$(awk '{ print $2 }' "$work/pairs" | median)
diff=$(awk '{ print $1 - $2 }' "$work/pairs" | median)
awk -v f="$full" -v e="$empty" -v d="$diff" 'BEGIN {
    printf "median: %d kB with the draws, %d kB without; the draws take %d kB (%.2f MiB)\n", f, e, d, d / 1024 }'
