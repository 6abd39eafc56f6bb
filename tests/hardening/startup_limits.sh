#!/bin/bash
# Start-up under address-space limits (ulimit -v) from 16 to 64 MB in steps of
# 2 MB: once the engine starts under a limit it starts under every larger one,
# and then answers "isready" and a search with a legal move. Under a limit too
# small for even the smallest tables it says so and exits with status 1.
#
#   tests/hardening/startup_limits.sh ENGINE
set -u

engine=$(realpath "${1:?usage: startup_limits.sh ENGINE}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

first=0
summary=""
for ((mb = 16; mb <= 64; mb += 2)); do
  out=$(printf 'uci\nisready\nposition startpos moves e2e4\ngo depth 3\nquit\n' |
    (ulimit -v $((mb * 1024)) && timeout 60 "$engine") 2>&1)
  rc=$?
  if [ "$rc" -eq 0 ] && grep -q '^readyok$' <<<"$out" && grep -Eq '^bestmove [a-h][1-8][a-h][1-8] ' <<<"$out"; then
    summary+=" $mb:ok"
    [ "$first" -eq 0 ] && first=$mb
    continue
  fi
  summary+=" $mb:$rc"
  if [ "$first" -ne 0 ]; then
    fail "started under $first MB but not under $mb MB (status $rc): $(head -c 300 <<<"$out")"
  elif [ "$rc" -ne 1 ] || [ "$out" != "not enough memory for the hash tables." ]; then
    # The program may not even load under the smallest limits; what it does
    # once loaded is to say that the tables can't be had.
    [ "$rc" -eq 127 ] || fail "under $mb MB: status $rc, output '$(head -c 300 <<<"$out")'"
  fi
done
echo "ulimit -v in MB, and the outcome:$summary"
[ "$first" -ne 0 ] || fail "the engine started under no limit up to 64 MB"

[ "$failures" -eq 0 ] && echo "start-up limits: all checks passed"
[ "$failures" -eq 0 ]
