#!/bin/sh
# Writes the example results file of 9,248 draws (every draw the calendar can date) that the
# benchmarks read, as the program saves it: six numbers in ascending order and a bonus ball,
# all different, from 1 to 49, CR LF line ends. The numbers come from a fixed Park-Miller
# sequence, so the file is the same wherever it is made:
#   bench/make_example.sh > bench/data/LOTNUM.INI
set -eu
awk 'BEGIN {
    seed = 20261222
    printf "[Number Information]\r\nfrom=49\r\nhow many=7\r\n[user numbers]\r\n"
    for (d = 1; d <= 9248; d++) {
        for (i = 1; i <= 49; i++) ball[i] = i
        # the first seven places of a shuffle of 1 to 49
        for (i = 1; i <= 7; i++) {
            seed = (seed * 16807) % 2147483647
            j = i + seed % (50 - i)
            t = ball[i]; ball[i] = ball[j]; ball[j] = t
        }
        # the six main numbers in ascending order, then the bonus
        for (i = 2; i <= 6; i++)
            for (j = i; j > 1 && ball[j - 1] > ball[j]; j--) {
                t = ball[j]; ball[j] = ball[j - 1]; ball[j - 1] = t
            }
        line = d "="
        for (i = 1; i <= 7; i++) line = line ball[i] " "
        printf "%s\r\n", line
    }
}'
