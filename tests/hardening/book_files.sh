#!/bin/bash
# The opening book file "book.bin" as it may be found in the working directory.
#
#   tests/hardening/book_files.sh ENGINE
#
# 1. A FIFO named book.bin (no writer) neither holds up the start-up nor the
#    UCI option OwnBook: the engine answers, and searches as without a book.
# 2. A book of more than 2 GiB (a sparse file: all but its last record are
#    zeros, which take no room on disk) is read by every build: its one record
#    for the initial position is played. Skipped where the file system cannot
#    hold such a file sparsely.
# 3. A book with a million records for the initial position, all naming a
#    move no piece can make, costs a timed move no more than a few tens of
#    milliseconds beyond the same move without the book.
set -u

engine=$(realpath "${1:?usage: book_files.sh ENGINE}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
skipped=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# The 16 bytes of a book record, big-endian: key (16 hex digits), move, weight.
record() {
  local hex
  hex=$(printf '%s%04x%04x00000000' "$1" "$2" "$3" | sed 's/../\\x&/g')
  printf "$hex"
}
START_KEY=463b96181691fc9c
B1A3=$(((0) | (2 << 3) | (1 << 6) | (0 << 9)))  # to a3, from b1
A3A4=$(((0) | (3 << 3) | (0 << 6) | (2 << 9)))  # to a4, from a3: no piece there

# 1. A FIFO.
mkfifo book.bin
out=$(printf 'uci\nisready\nsetoption name OwnBook value true\nisready\nposition startpos\ngo depth 2\nquit\n' |
  timeout 20 "$engine" 2>&1)
rc=$?
[ "$rc" -eq 0 ] || fail "FIFO book.bin: status $rc (124 is a time-out)"
[ "$(grep -c '^readyok$' <<<"$out")" -eq 2 ] || fail "FIFO book.bin: not two readyok"
grep -q '^info depth 2 ' <<<"$out" || fail "FIFO book.bin: the move was not searched"
grep -Eq '^bestmove [a-h][1-8][a-h][1-8] ' <<<"$out" || fail "FIFO book.bin: no bestmove"
out=$(printf 'new\nquit\n' | timeout 20 "$engine" 2>&1)
rc=$?
[ "$rc" -eq 0 ] && [ -z "$out" ] || fail "FIFO book.bin, console: status $rc, output '$out'"
rm -f book.bin

# 2. A book of 2 GiB and 16 bytes.
records=$(((1 << 27) + 1))
if truncate -s $((records * 16)) book.bin 2>/dev/null &&
  record "$START_KEY" "$B1A3" 1 | dd of=book.bin bs=16 seek=$((records - 1)) conv=notrunc status=none &&
  [ "$(stat -c %s book.bin)" -eq $((records * 16)) ] &&
  [ "$(du -k book.bin | cut -f1)" -lt 65536 ]; then
  out=$(printf 'uci\nposition startpos\ngo wtime 10000 btime 10000\nquit\n' | timeout 60 "$engine" 2>&1)
  grep -q '^bestmove b1a3 $' <<<"$out" || fail "book of 2 GiB: its move was not played: $(tail -n 2 <<<"$out")"
  out=$(printf 'go\nquit\n' | timeout 60 "$engine" 2>&1)
  grep -q '^move b1a3 $' <<<"$out" || fail "book of 2 GiB, console: its move was not played"
else
  echo "skipped: this file system holds no sparse file of 2 GiB"
  skipped=1
fi
rm -f book.bin

# 3. A million records for one position.
ms_now() { date +%s%N | cut -c1-13; }
# Milliseconds from "go wtime 1000 btime 1000" (a move of 125 ms, the book consulted
# first) to the bestmove.
timed_move() {
  local start stop line
  coproc ENGINE { "$engine" 2>&1; }
  printf 'uci\nisready\nposition startpos\n' >&"${ENGINE[1]}"
  while read -r -t 30 line <&"${ENGINE[0]}"; do [ "$line" = readyok ] && break; done
  start=$(ms_now)
  printf 'go wtime 1000 btime 1000\n' >&"${ENGINE[1]}"
  while read -r -t 30 line <&"${ENGINE[0]}"; do [[ $line == bestmove* ]] && break; done
  stop=$(ms_now)
  printf 'quit\n' >&"${ENGINE[1]}"
  wait "$ENGINE_PID" 2>/dev/null
  [[ $line == bestmove\ [a-h][1-8][a-h][1-8]* ]] || { echo "no bestmove"; return; }
  echo $((stop - start))
}
plain=$(timed_move)
record "$START_KEY" "$A3A4" 1 >one.bin
# 2^20 records: doubling the file twenty times.
cp one.bin book.bin
for ((i = 0; i < 20; ++i)); do cat book.bin book.bin >twice.bin && mv twice.bin book.bin; done
[ "$(stat -c %s book.bin)" -eq $((16 << 20)) ] || fail "the million-record book was not made"
booked=$(timed_move)
echo "go wtime 1000 btime 1000: ${plain} ms without a book, ${booked} ms with a million records of one position"
if [[ $plain =~ ^[0-9]+$ ]] && [[ $booked =~ ^[0-9]+$ ]]; then
  [ $((booked - plain)) -lt 100 ] || fail "the million-record book cost $((booked - plain)) ms"
else
  fail "timed move: '$plain' and '$booked'"
fi

[ "$failures" -eq 0 ] && echo "book files: all checks passed"
[ "$failures" -eq 0 ] || exit 1
[ "$skipped" -eq 0 ] || exit 77
exit 0
