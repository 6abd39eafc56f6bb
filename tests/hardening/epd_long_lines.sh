#!/bin/bash
# EPD files whose lines never end, or end far too late.
#
#   tests/hardening/epd_long_lines.sh ENGINE [LIMIT_MB]
#
# "epd" and "epdtest" on /dev/zero (no line feed, ever), on a 128 MiB file of
# zeros without a line feed (sparse: it takes no room on disk) and on a file
# whose over-long line stands between good ones. Each run must end with the
# runners' messages for a line they can't use, go on with the good lines, and
# leave the engine answering. With LIMIT_MB the engine runs under an address
# space limit of that many MB (ulimit -v), which a line held whole would
# exceed; the sanitizer build runs without one (its shadow memory needs an
# unlimited address space) and reports any huge allocation itself.
set -u

engine=$(realpath "${1:?usage: epd_long_lines.sh ENGINE [LIMIT_MB]}")
limit_mb=${2:-0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

START='rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - '
truncate -s 128M zeros.epd
{
  printf '%s;D1 20\n' "$START"
  head -c 100000 /dev/zero | tr '\0' 'D'
  printf '\n%s;D1 20 ;D2 400\n' "$START"
} >mixed.epd
{
  printf '4k3/8/8/8/8/8/4P3/4K3 w - - bm e3; id "first"; c0 "e3=10";\n'
  printf '4k3/8/8/8/8/8/4P3/4K3 w - - bm e3; id "long"; c0 "'
  head -c 100000 /dev/zero | tr '\0' 'x'
  printf '";\n4k3/8/8/8/8/8/4P3/4K3 w - - bm e3; id "after"; c0 "e3=10";\n'
} >suite.epd

# run NAME COMMAND...: the commands, then "getfen" to show that the engine
# still answers; stdout and stderr in $out, status in $rc.
run() {
  local name=$1
  shift
  local input
  input=$(printf '%s\n' "sd 1" "$@" "new" "getfen" "quit")
  if [ "$limit_mb" -gt 0 ]; then
    out=$(printf '%s\n' "$input" | (ulimit -v $((limit_mb * 1024)) && timeout 120 "$engine") 2>&1)
  else
    out=$(printf '%s\n' "$input" | timeout 120 "$engine" 2>&1)
  fi
  rc=$?
  [ "$rc" -eq 0 ] || fail "$name: status $rc (124 is a time-out)"
  grep -q "^${START}0 1$" <<<"$out" || fail "$name: no answer afterwards"
  grep -Eq 'Sanitizer|runtime error|terminate|bad_alloc' <<<"$out" && fail "$name: $(grep -Em1 'Sanitizer|runtime error|terminate|bad_alloc' <<<"$out")"
}

has() { grep -qxF -- "$2" <<<"$out" || fail "$1: no line '$2'"; }
count() {
  local n
  n=$(grep -cxF -- "$2" <<<"$out")
  [ "$n" -eq "$3" ] || fail "$1: '$2' $n times, not $3"
}

for file in /dev/zero zeros.epd; do
  run "epd $file" "epd $file"
  has "epd $file" "error: epd different format"
  grep -q '^total score' <<<"$out" && fail "epd $file: a summary after a line of another format"

  run "epdtest $file" "epdtest $file"
  has "epdtest $file" "position 1 - FEN error!"
  has "epdtest $file" "end_of_file."
  count "epdtest $file" "total mismatched depths: 0" 1
done

run "epdtest mixed.epd" "epdtest mixed.epd"
has "epdtest mixed.epd" "position 2 - FEN error!"
count "epdtest mixed.epd" "depth 1: done" 2
has "epdtest mixed.epd" "depth 2: done"
has "epdtest mixed.epd" "position 3"
count "epdtest mixed.epd" "total mismatched depths: 0" 1

run "epd suite.epd" "epdtime 1" "epd suite.epd"
count "epd suite.epd" '"first"' 1
grep -q '"long"\|"after"' <<<"$out" && fail "epd suite.epd: the run went on after the long line"
has "epd suite.epd" "error: epd different format"

[ "$failures" -eq 0 ] && echo "long EPD lines: all checks passed"
[ "$failures" -eq 0 ]
