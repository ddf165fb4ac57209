#!/bin/sh
# Writes the large seeds of the fuzz target into a directory (default build/fuzz/seeds):
# the example of 9,248 draws the benchmarks read, and a file of 100,000 lines that mixes
# draws with every kind of line a hand-edited file may hold.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/build/fuzz/seeds"}
mkdir -p "$out"
cp "$root/bench/data/LOTNUM.INI" "$out/draws_9248.ini"
awk 'BEGIN {
    print "; kept as it is"
    print "[Other]"
    print "x=1"
    print "[Number Information]"
    print "from=0x31"
    print "how many=7"
    print "[user numbers]"
    n = 7
    for (d = 1; n < 100000; d++) {
        k = d % 9300
        r = d % 11
        if (r == 0)      print "; comment " d
        else if (r == 1) print k "=" (k % 49 + 1) "," (k % 47 + 2) ",x" (k % 45 + 3)
        else if (r == 2) print "0" k "=" k " " k
        else if (r == 3) print "key" d "=" d
        else if (r == 4) print ""
        else if (r == 5) print k "="
        else if (r == 6) print "  " k "  =  1 2 3 4 5 6 7  "
        else             print k "=" (d % 49 + 1) " " (d % 43 + 1) " " (d % 37 + 1) " " (d % 31 + 1) " " (d % 29 + 1) " " (d % 23 + 1) " " (d % 19 + 1) " "
        n++
    }
}' > "$out/lines_100000.ini"
