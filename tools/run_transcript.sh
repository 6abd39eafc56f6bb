#!/bin/bash
# End-to-end transcript test.
#
#   tools/run_transcript.sh BINARY INPUT
#
# Feeds the file INPUT (tests/e2e/<name>.in) to BINARY on standard input and
# compares what the engine writes on standard output, byte for byte, with the
# expected transcript <name>.out next to INPUT. If <name>.args exists, each of its
# non-empty lines is passed to BINARY as one command-line argument.
#
# The engine runs in a fresh temporary directory, so it finds no book.bin; the
# directory holds only the link "syzygy" to the test tablebases.
# It must finish within QUOLM_TRANSCRIPT_TIMEOUT seconds (default 60), exit with
# status 0 and write nothing on standard error.
#
# Search output carries wall-clock values and node counts. The node counts are
# left out as well: what the search finds (depths, scores, principal variations,
# moves) is pinned here, while how many nodes it took is pinned once, by the
# bench signature (the search_bench transcript and the x86-64/i386 parity run).
# Before comparing, exactly these are normalised, in the actual and in the
# expected output alike:
#   - in lines that start with "info": the number after "time " becomes T, the
#     number after "nodes " becomes N and the number after "nps " becomes N
#     ("time 12" -> "time T", "nodes 6789" -> "nodes N", "nps 345" -> "nps N");
#   - a console line per new best move, "<depth> <nodes><pad> <score> <moves>",
#     has its node count and padding replaced by "N" padded to the same width
#     (11 characters, 10 before a negative score), so a line padded wrongly for
#     its node count still differs;
#   - a console speed line "   <n> Kn/s,  <x> sec" becomes "   SPEED";
#   - a bench line "<n> nodes <m> nps" keeps n; m becomes N;
#   - the Date tag of a PGN game, [Date "YYYY.MM.DD"], becomes [Date "D"].
# Everything else, including perft node counts, must match exactly. (A console
# search that finishes in under a millisecond prints no speed line at all, so
# transcripts should not rely on the speed line of very short searches.)
#
# On a mismatch a unified diff (expected, then actual, both normalised) is
# printed, each of its text lines closed with "$" so that trailing spaces show,
# and the exit status is 1.
set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 BINARY INPUT" >&2
  exit 2
fi

binary=$(realpath "$1")
input=$(realpath "$2")
base=${input%.in}
expected=$base.out
argsfile=$base.args
limit=${QUOLM_TRANSCRIPT_TIMEOUT:-60}

if [ ! -x "$binary" ]; then
  echo "FAIL: no engine binary at $binary"
  exit 1
fi
if [ ! -f "$expected" ]; then
  echo "FAIL: no expected transcript $expected"
  exit 1
fi

args=()
if [ -f "$argsfile" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    [ -n "$line" ] && args+=("$line")
  done <"$argsfile"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quolm-e2e.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The test tablebases (tests/data/syzygy) are at hand as the folder "syzygy".
ln -s "$(dirname "$input")/../data/syzygy" "$work/syzygy"

normalise() {
  sed -E \
    -e '/^info( |$)/{s/(^| )time -?[0-9]+/\1time T/g;s/(^| )nodes [0-9]+/\1nodes N/g;s/(^| )nps [0-9]+/\1nps N/g;}' \
    -e 's/^([ 0-9][0-9]) [0-9][0-9 ]{10} ([0-9]+\.[0-9]{2} )/\1 N           \2/' \
    -e 's/^([ 0-9][0-9]) [0-9][0-9 ]{9} (-[0-9]+\.[0-9]{2} )/\1 N          \2/' \
    -e 's/^   -?[0-9]+ Kn\/s,  -?[0-9]+\.[0-9]+ sec$/   SPEED/' \
    -e 's/^([0-9]+) nodes [0-9]+ nps$/\1 nodes N nps/' \
    -e 's/^\[Date "[0-9]{4}\.[0-9]{2}\.[0-9]{2}"\]$/[Date "D"]/'
}

(cd "$work" && timeout -k 5 "$limit" "$binary" "${args[@]}" <"$input" >"$work/stdout" 2>"$work/stderr")
status=$?

failed=0
if [ $status -eq 124 ] || [ $status -eq 137 ]; then
  echo "FAIL: engine did not finish within $limit s"
  failed=1
elif [ $status -ne 0 ]; then
  echo "FAIL: engine exited with status $status"
  failed=1
fi
if [ -s "$work/stderr" ]; then
  echo "FAIL: engine wrote to standard error:"
  head -c 20000 "$work/stderr"
  failed=1
fi

normalise <"$expected" >"$work/expected.norm"
normalise <"$work/stdout" >"$work/actual.norm"
if ! cmp -s "$work/expected.norm" "$work/actual.norm"; then
  echo "FAIL: output differs from $(basename "$expected")"
  diff -u --label expected --label actual "$work/expected.norm" "$work/actual.norm" |
    awk 'NR <= 2 || /^@@/ || /^\\/ { print; next } { print $0 "$" }' | head -n 400
  failed=1
fi

exit $failed
