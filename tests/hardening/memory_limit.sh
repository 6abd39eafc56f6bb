#!/bin/bash
# The hash tables under memory limits.
#
#   tests/hardening/memory_limit.sh ENGINE
#
# 1. Without a limit, "hash 1024" and "phash 128" give tables of that size.
# 2. Under an address-space limit (ulimit -v) that refuses them, the engine
#    keeps usable tables of a smaller size, says that it could not have the
#    size asked for, and still answers a search; in UCI mode it says so in an
#    "info string" and answers "go" with a legal "bestmove".
# 3. Under a limit that barely lets the engine start, the requests leave the
#    tables as they were and the engine still answers.
# 4. Under every limit from there up to some 200 MB more, a refused size never
#    leaves a table smaller than it was (32 and 16 MB), and the message names
#    the size the table has.
# The sizes are read from the header of an "epd" run, which prints both.
set -u

engine=$(realpath "${1:?usage: memory_limit.sh ENGINE}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

printf '%s\n' '4k3/8/8/8/8/8/4P3/4K3 w - - bm e3; id "one"; c0 "e3=10";' >one.epd
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# run LIMIT_KB COMMAND...: the engine on the commands and a depth-limited
# search, under an address-space limit (none for 0); stdout in $out, status in $rc.
run() {
  local limit=$1
  shift
  local input
  input=$(printf '%s\n' "$@" "sd 2" "epdtime 1" "epd one.epd" "new" "go" "quit")
  if [ "$limit" -eq 0 ]; then
    out=$(printf '%s\n' "$input" | timeout 120 "$engine" 2>&1)
  else
    out=$(printf '%s\n' "$input" | (ulimit -v "$limit" && timeout 120 "$engine") 2>&1)
  fi
  rc=$?
}

# The table sizes in MB the last run reported.
tt_mb() { sed -n 's/^hash - \([0-9]*\) MB .*/\1/p' <<<"$out" | tail -n 1; }
pawn_mb() { sed -n 's/^pawn hash - \([0-9]*\) MB .*/\1/p' <<<"$out" | tail -n 1; }

power_of_two_in() {
  local v=$1 lo=$2 hi=$3
  [ -n "$v" ] && [ "$v" -ge "$lo" ] && [ "$v" -le "$hi" ] && [ $((v & (v - 1))) -eq 0 ]
}

answered() { grep -q '^move [a-h][1-8][a-h][1-8]' <<<"$out" && [ "$rc" -eq 0 ]; }

# The engine said that the table could not have the size asked for.
told() { grep -q "^not enough memory for a $1 MB $2 table, it has [0-9]* MB$" <<<"$out"; }
# The size the message said the table has.
told_mb() { sed -n "s/^not enough memory for a $1 MB $2 table, it has \([0-9]*\) MB$/\1/p" <<<"$out" | tail -n 1; }

# 1. No limit.
run 0 "hash 1024" "phash 128"
[ "$(tt_mb)" = 1024 ] || fail "hash 1024 without a limit gave '$(tt_mb)' MB"
[ "$(pawn_mb)" = 128 ] || fail "phash 128 without a limit gave '$(pawn_mb)' MB"
answered || fail "no search answer without a limit (status $rc)"
grep -q "not enough memory" <<<"$out" && fail "a shortfall reported without a limit"

# The smallest limit, in steps of 8 MB, under which the engine starts with its
# default tables and answers.
base=0
for ((kb = 32768; kb <= 1048576; kb += 8192)); do
  run "$kb"
  if answered && [ "$(tt_mb)" = 32 ] && [ "$(pawn_mb)" = 16 ]; then
    base=$kb
    break
  fi
done
if [ "$base" -eq 0 ]; then
  fail "the engine did not start with its default tables under any limit up to 1 GB"
else
  echo "default tables need an address space of $((base / 1024)) MB"

  # 2. Room for about 200 MB more: both requests are refused at their size.
  run $((base + 204800)) "hash 1024" "phash 128"
  power_of_two_in "$(tt_mb)" 8 512 || fail "hash 1024 under a limit gave '$(tt_mb)' MB"
  power_of_two_in "$(pawn_mb)" 8 64 || fail "phash 128 under a limit gave '$(pawn_mb)' MB"
  answered || fail "no search answer after refused table sizes (status $rc)"
  told 1024 hash || fail "no word that the 1024 MB hash table could not be had"
  told 128 "pawn hash" || fail "no word that the 128 MB pawn hash table could not be had"
  echo "under $(((base + 204800) / 1024)) MB: hash $(tt_mb) MB, pawn hash $(pawn_mb) MB, search answered"

  # 3. Hardly any room beyond the default tables: the old tables stay.
  run "$base" "hash 1024" "phash 128"
  [ "$(tt_mb)" = 32 ] || fail "hash 1024 with no room left gave '$(tt_mb)' MB"
  [ "$(pawn_mb)" = 16 ] || fail "phash 128 with no room left gave '$(pawn_mb)' MB"
  answered || fail "no search answer with no room left (status $rc)"
  told 1024 hash || fail "no word that the 1024 MB hash table could not be had (no room)"

  # The same through UCI.
  uci=$(printf '%s\n' uci "setoption name Hash value 1024" "setoption name PawnHash value 128" isready \
    "position startpos moves e2e4" "go depth 3" quit |
    (ulimit -v $((base + 204800)) && timeout 120 "$engine") 2>&1)
  grep -q '^info string not enough memory for a 1024 MB hash table, it has [0-9]* MB$' <<<"$uci" ||
    fail "UCI: no info string about the hash table"
  grep -q '^info string not enough memory for a 128 MB pawn hash table, it has [0-9]* MB$' <<<"$uci" ||
    fail "UCI: no info string about the pawn hash table"
  grep -q '^readyok$' <<<"$uci" || fail "UCI: no readyok after the refused sizes"
  grep -Eq '^bestmove [a-h][1-8][a-h][1-8]' <<<"$uci" || fail "UCI: no bestmove after the refused sizes"
  echo "under $((base / 1024)) MB: hash $(tt_mb) MB, pawn hash $(pawn_mb) MB, search answered"

  # 4. Every limit in steps of 8 MB: never less than before, and told so.
  sizes=""
  for ((kb = base; kb <= base + 204800; kb += 8192)); do
    run "$kb" "hash 1024" "phash 128"
    tt=$(tt_mb)
    pawn=$(pawn_mb)
    sizes+=" $((kb / 1024)):$tt/$pawn"
    power_of_two_in "$tt" 32 512 || fail "under $((kb / 1024)) MB hash 1024 left '$tt' MB of 32"
    power_of_two_in "$pawn" 16 64 || fail "under $((kb / 1024)) MB phash 128 left '$pawn' MB of 16"
    [ "$(told_mb 1024 hash)" = "$tt" ] || fail "under $((kb / 1024)) MB: told '$(told_mb 1024 hash)' MB, has $tt"
    [ "$(told_mb 128 "pawn hash")" = "$pawn" ] ||
      fail "under $((kb / 1024)) MB: told '$(told_mb 128 "pawn hash")' MB of the pawn table, has $pawn"
    answered || fail "under $((kb / 1024)) MB: no search answer (status $rc)"
  done
  echo "limit in MB: hash/pawn hash MB after hash 1024 and phash 128:$sizes"
fi

[ "$failures" -eq 0 ] && echo "memory limits: all checks passed"
[ "$failures" -eq 0 ]
