#!/bin/sh
# Builds the opening book from book/openings.txt: each line of SAN moves from
# the initial position becomes one drawn game of a PGN file, and the PolyGlot
# book maker turns the games into a book file. Moves that appear in more lines
# get more weight. The same text always gives the same book, byte for byte.
# Usage: tools/make_book.sh OUT.bin
set -eu

out=${1:?usage: make_book.sh OUT.bin}
root=$(cd "$(dirname "$0")/.." && pwd)
lines="$root/book/openings.txt"

maker=$(command -v polyglot || true)
[ -n "$maker" ] || [ ! -x /usr/games/polyglot ] || maker=/usr/games/polyglot
if [ -z "$maker" ]; then
    echo "make_book.sh: the polyglot program is missing (Debian package polyglot)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Lines of 8 to 12 plies; '#' starts a comment line.
if ! tr -d '\r' < "$lines" | awk '
    /^[ \t]*(#|$)/ { next }
    {
        if (NF < 8 || NF > 12) {
            printf "openings.txt:%d: %d plies, expected 8 to 12\n", NR, NF > "/dev/stderr"
            bad = 1
        }
        games++
        printf "[Event \"Quolm book line %d\"]\n[Result \"1/2-1/2\"]\n\n", NR
        for (i = 1; i <= NF; i++) {
            if (i % 2 == 1) printf "%d. ", (i + 1) / 2
            printf "%s ", $i
        }
        printf "1/2-1/2\n\n"
    }
    END { if (games == 0) { print "no book lines" > "/dev/stderr"; bad = 1 } exit bad }
' > "$work/book.pgn"; then
    exit 1
fi

(cd "$work" && "$maker" make-book -pgn book.pgn -bin book.bin -min-game 1) > "$work/log" 2>&1 || {
    cat "$work/log" >&2
    exit 1
}
# The maker reports bad moves in its log but still exits with 0.
if grep -qi 'error' "$work/log" || ! grep -q 'all done' "$work/log"; then
    cat "$work/log" >&2
    exit 1
fi
mkdir -p "$(dirname "$out")"
cp "$work/book.bin" "$out"
