#!/bin/sh
# Times the program's start-up beside a minimal Qt MDI program built with the same flags:
# from launch to the first complete picture (the Drawn Numbers list painted with 9,248 draws;
# the minimal program's child painted), with hyperfine. Offscreen always; under Xvfb with a
# window manager too, where Xvfb and openbox are installed.
#   bench/time_startup.sh [build directory, default build/release]
# On a shared machine the load drifts while one command's runs follow the other's, so the
# two are timed in ROUNDS short rounds (RUNS runs of each, default 5 x 20): each round prints
# hyperfine's figures, and the last lines give the ratios of the rounds' means and medians
# and the median of each.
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
    : > "$work/rounds.csv"
    round=1
    while [ "$round" -le "${ROUNDS:-5}" ]; do
        hyperfine -N --warmup 3 --runs "${RUNS:-20}" --export-csv "$work/round.csv" \
            -n minimal "env ANALYSIS_STARTUP_PROBE=child $minimal" \
            -n analysis "env ANALYSIS_STARTUP_PROBE=grid_numbers $work/analysis"
        tail -n +2 "$work/round.csv" >> "$work/rounds.csv"
        round=$((round + 1))
    done
    # Each round has a line for minimal, then one for analysis: mean and median in seconds.
    awk -F, '
        $1 == "minimal" { m = $2; md = $4 }
        $1 == "analysis" { n++; mean[n] = $2 / m; median[n] = $4 / md; ms[n] = $4 * 1000; mms[n] = md * 1000 }
        function mid(a, k,   i, j, t) {
            for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
            return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
        }
        END {
            line = ""; for (i = 1; i <= n; i++) line = line sprintf(" %.2f", mean[i]); print "ratio of means by round:" line
            line = ""; for (i = 1; i <= n; i++) line = line sprintf(" %.2f", median[i]); print "ratio of medians by round:" line
            printf "median of the rounds: %.2f x by means, %.2f x by medians; medians %.1f ms (analysis), %.1f ms (minimal)\n", mid(mean, n), mid(median, n), mid(ms, n), mid(mms, n)
        }' "$work/rounds.csv"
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
