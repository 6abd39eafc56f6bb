#!/bin/sh
# The bench speed of one engine against another, in pairs of runs taken in turn
# on the same cores, so that both see the same load:
#
#   bench/paired_nps.sh BASE NEW [ROUNDS] [CORES]
#
# Runs "BASE bench" and "NEW bench" ROUNDS times each (default 9), alternating,
# pinned to CORES (default 12; taskset), and prints each pair's nodes per second,
# its ratio NEW / BASE, and the median of the ratios; the node counts must agree
# (the same search). With CALLGRIND=1 it also prints the instructions of
# "bench 6" of each under callgrind, and their ratio: an exact figure on a busy
# machine.
set -u
base=${1:?usage: bench/paired_nps.sh BASE NEW [ROUNDS] [CORES]}
new=${2:?usage: bench/paired_nps.sh BASE NEW [ROUNDS] [CORES]}
rounds=${3:-9}
cores=${4:-12}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

i=0
while [ "$i" -lt "$rounds" ]; do
    a=$(taskset -c "$cores" "$base" bench)
    b=$(taskset -c "$cores" "$new" bench)
    echo "$a $b" >>"$work/pairs"
    i=$((i + 1))
done
awk '
    $1 != $5 { print "paired_nps: the node counts differ: " $1 " and " $5; bad = 1 }
    { r = $7 / $3; ratio[NR] = r; printf "base %d nps  new %d nps  ratio %.4f\n", $3, $7, r }
    END {
        for (i = 2; i <= NR; ++i)
            for (j = i; j > 1 && ratio[j - 1] > ratio[j]; --j) { t = ratio[j]; ratio[j] = ratio[j - 1]; ratio[j - 1] = t }
        m = NR % 2 ? ratio[(NR + 1) / 2] : (ratio[NR / 2] + ratio[NR / 2 + 1]) / 2
        printf "median ratio new / base over %d pairs: %.4f\n", NR, m
        exit bad
    }' "$work/pairs"
status=$?

if [ "${CALLGRIND:-0}" = 1 ]; then
    count() {
        taskset -c "$cores" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" bench 6 2>&1 >/dev/null |
            awk '/refs:/ { gsub(",", "", $NF); print $NF }'
    }
    ia=$(count "$base")
    ib=$(count "$new")
    awk -v a="$ia" -v b="$ib" 'BEGIN { printf "instructions of bench 6: base %.0f new %.0f ratio %.5f\n", a, b, b / a }'
fi
exit $status
