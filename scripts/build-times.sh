#!/bin/sh
# Prints the ten most expensive steps (units, precompiled headers, links) of
# the last build in a build folder, from Ninja's log, with the build's total.
# Usage: scripts/build-times.sh [build folder] [count]   (default build/test, 10)
set -eu

BUILD=${1:-"$(dirname "$0")/../build/test"}
COUNT=${2:-10}
LOG="$BUILD/.ninja_log"
if [ ! -f "$LOG" ]; then
    echo "No Ninja log in $BUILD: build there first." >&2
    exit 1
fi

# Ninja appends one line per finished step (start and end in milliseconds
# since that build began). A build's lines follow the previous build's, and
# its end times start again near zero, so the last build is the lines after
# the last place where the end time falls.
awk -v count="$COUNT" '
    /^#/ { next }
    {
        if (n > 0 && $2 < last_end) { n = 0 }
        last_end = $2
        n++
        ms[n] = $2 - $1
        out[n] = $4
        if ($2 > wall) wall = $2
    }
    END {
        if (n == 0) { print "The last build ran nothing."; exit }
        total = 0
        for (i = 1; i <= n; i++) total += ms[i]
        printf "%d steps, %.1f s taken by them together\n", n, total / 1000
        for (k = 1; k <= count && k <= n; k++) {
            best = 0
            for (i = 1; i <= n; i++)
                if (!(i in shown) && (best == 0 || ms[i] > ms[best])) best = i
            shown[best] = 1
            printf "%8.1f s  %s\n", ms[best] / 1000, out[best]
        }
    }' "$LOG"
