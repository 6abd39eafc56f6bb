#!/bin/bash
# Measures the engine against peer programs in one run and writes every figure
# as a ratio against its peer, as a Markdown table (stdout and OUT_FILE).
#
#   tools/bench_peers.sh [ENGINE] [OUT_FILE]
#
#   ENGINE    the engine binary (default build/release/quolm)
#   OUT_FILE  where the table goes (default build/bench/peers.md)
#
# Environment: BENCH_ROUNDS (default 5) runs of each timed figure, ours and the
# peer's taken in turn (every timed figure keeps the medians and the median of
# the ratios of the pairs, bench also the best of each); BENCH_CALLGRIND=0
# skips the instruction counts (they take a few minutes under valgrind);
# BENCH_PERFT_ONLY=1 measures the two perft figures alone.
#
# Figures:
#   perft 6 from the initial position and perft 5 from the middlegame test
#   position: wall time of the whole process, against "go perft" of stockfish
#   (ratio = the median over the pairs of runs of our time / theirs, lower is
#   better; goals 0.75 and 1.0 or less);
#   "bench" speed against "bench" of ethereal-chess, both as printed by the
#   programs (ratio = our nodes per second / theirs: the median over the pairs
#   of runs taken in turn, and the best of each; goal 2.2 or more);
#   instructions of "bench" and of perft 5 (callgrind, exact and unaffected by
#   other load on the machine), per node against the same peers (ratio = our
#   instructions per node / theirs);
#   resident memory after start-up, against the size of our two hash tables
#   and constant tables, and against stockfish after its start-up.
set -u

engine=${1:-build/release/quolm}
out=${2:-build/bench/peers.md}
rounds=${BENCH_ROUNDS:-5}
callgrind=${BENCH_CALLGRIND:-1}
perft_only=${BENCH_PERFT_ONLY:-0}

KIWIPETE="r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"

fail() {
  echo "bench_peers: $*" >&2
  exit 1
}

[ -x "$engine" ] || fail "no engine binary at $engine"
engine=$(cd "$(dirname "$engine")" && pwd)/$(basename "$engine")
stockfish=$(command -v stockfish || ls /usr/games/stockfish 2>/dev/null) || fail "stockfish is not installed"
ethereal=$(command -v ethereal-chess || ls /usr/games/ethereal-chess 2>/dev/null) ||
  fail "ethereal-chess is not installed"
if [ "$callgrind" != 0 ] && ! command -v valgrind >/dev/null; then
  fail "valgrind is not installed (or set BENCH_CALLGRIND=0)"
fi

# The engine reads book.bin from its working directory: run everything in an empty one.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

ours() { "$engine" "$@" quit </dev/null; }
sf() { printf '%s\n' "$@" quit | "$stockfish"; }

# seconds CMD...: wall time of one run, in seconds with millisecond digits.
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}

min() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a + 0 < b + 0) ? a : b }'; }
max() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a + 0 > b + 0) ? a : b }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# median VALUES...: the middle value (the mean of the two middle ones for an even count).
median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

rows=()
row() { rows+=("| $1 | $2 | $3 | $4 | $5 | $6 |"); }

# --- perft: check the counts once, then time both programs in turn ----------

# perft_figure LABEL EXPECTED DEPTH STOCKFISH_POSITION OUR_POSITION GOAL; EXPECTED is
# the leaf count. Both programs are checked once, then timed in turn, ours first.
perft_figure() {
  local label=$1 expected=$2 depth=$3 sfpos=$4 ourpos=$5 goal=$6
  local ourcmd=("$ourpos" "perft $depth")
  local text
  text=$(ours "${ourcmd[@]}")
  grep -Eq "^ +$depth +$expected\$" <<<"$text" || fail "$label: quolm did not count $expected"
  text=$(sf "$sfpos" "go perft $depth")
  grep -q "Nodes searched: $expected" <<<"$text" || fail "$label: stockfish did not count $expected"
  local times_ours=() times_theirs=() pairs=() a b i
  for ((i = 0; i < rounds; ++i)); do
    a=$(seconds ours "${ourcmd[@]}")
    b=$(seconds sf "$sfpos" "go perft $depth")
    times_ours+=("$a")
    times_theirs+=("$b")
    pairs+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }')")
  done
  row "$label, wall time (s), median of $rounds" "$(median "${times_ours[@]}")" \
    "stockfish $(median "${times_theirs[@]}")" "$(awk -v r="$(median "${pairs[@]}")" 'BEGIN { printf "%.2f", r }')" \
    "median of our time / theirs over the pairs" "$goal or less"
}

perft_figure "perft 6, initial position" 119060324 6 "position startpos" "new" 0.75
perft_figure "perft 5, middlegame test position" 193690690 5 "position fen $KIWIPETE" "setboard $KIWIPETE" 1.0

if [ "$perft_only" = 1 ]; then
  cd - >/dev/null || exit 1
  mkdir -p "$(dirname "$out")"
  printf '%s\n' "| Figure | Quolm | Peer | Ratio | Ratio is | Goal |" "|---|---|---|---|---|---|" "${rows[@]}" | tee "$out"
  exit 0
fi

# --- bench: nodes per second as each program reports it ----------------------

our_bench() { ours bench | sed -nE 's/^([0-9]+) nodes ([0-9]+) nps.*/\1 \2/p' | tail -n 1; }
their_bench() {
  "$ethereal" bench 2>&1 | awk '/^Nodes/ { n = $3 } /^NPS/ { s = $3 } END { if (n && s) print n, s }'
}

signature=""
best_ours=""
best_theirs=""
their_nodes=""
all_ours=()
all_theirs=()
bench_pairs=()
for ((i = 0; i < rounds; ++i)); do
  read -r nodes nps <<<"$(our_bench)"
  [ -n "${nodes:-}" ] || fail "quolm bench printed no \"N nodes M nps\" line"
  [ -z "$signature" ] || [ "$signature" = "$nodes" ] || fail "bench node count changed between runs"
  signature=$nodes
  best_ours=$(max "$nps" "$best_ours")
  read -r tnodes tnps <<<"$(their_bench)"
  [ -n "${tnodes:-}" ] || fail "ethereal-chess bench printed no node count"
  their_nodes=$tnodes
  best_theirs=$(max "$tnps" "$best_theirs")
  all_ours+=("$nps")
  all_theirs+=("$tnps")
  bench_pairs+=("$(awk -v a="$nps" -v b="$tnps" 'BEGIN { printf "%.4f", a / b }')")
done
whole() { awk -v v="$1" 'BEGIN { printf "%d", v }'; }
row "bench, nodes per second, median of $rounds" "$(whole "$(median "${all_ours[@]}")")" \
  "ethereal $(whole "$(median "${all_theirs[@]}")")" "$(awk -v r="$(median "${bench_pairs[@]}")" 'BEGIN { printf "%.2f", r }')" \
  "median of our speed / theirs over the pairs" "2.2 or more"
row "bench, nodes per second, best of $rounds" "$best_ours" "ethereal $best_theirs" \
  "$(ratio "$best_ours" "$best_theirs")" "our speed / theirs" "2.2 or more"

# --- instructions (callgrind) --------------------------------------------------

instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -nE 's/.*(Collected|refs) *: *([0-9,]+).*/\2/p' | tr -d , | tail -n 1
}

if [ "$callgrind" != 0 ]; then
  ir=$(instructions "$engine" bench quit)
  their_ir=$(instructions "$ethereal" bench)
  per=$(awk -v i="$ir" -v n="$signature" 'BEGIN { printf "%.0f", i / n }')
  their_per=$(awk -v i="$their_ir" -v n="$their_nodes" 'BEGIN { printf "%.0f", i / n }')
  row "bench, instructions ($signature nodes)" "$ir" "ethereal $their_ir" "$(ratio "$per" "$their_per")" \
    "our instructions per node ($per) / theirs ($their_per)" "(lower is better)"

  ir=$(instructions "$engine" new "perft 5" quit)
  their_ir=$(printf 'position startpos\ngo perft 5\nquit\n' >"$work/sf.in" &&
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$stockfish" <"$work/sf.in" 2>&1 >/dev/null |
    sed -nE 's/.*(Collected|refs) *: *([0-9,]+).*/\2/p' | tr -d , | tail -n 1)
  row "perft 5, initial position, instructions" "$ir" "stockfish $their_ir" "$(ratio "$ir" "$their_ir")" \
    "our instructions / theirs" "(lower is better)"
fi

# --- resident memory after start-up --------------------------------------------

# rss_kb CMD...: VmRSS of the program once it has started and waits for input.
rss_kb() {
  local fifo="$work/in.$$" pid kb
  mkfifo "$fifo"
  "$@" <"$fifo" >/dev/null 2>&1 &
  pid=$!
  exec 9>"$fifo"
  sleep 1
  kb=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
  echo quit >&9
  exec 9>&-
  wait "$pid" 2>/dev/null
  rm -f "$fifo"
  echo "${kb:-0}"
}

rss=$(rss_kb "$engine")
their_rss=$(rss_kb "$stockfish")
# The transposition table (32 MB) and the pawn hash table (16 MB) at start-up,
# and the constant tables: distance, direction (64 KB each), attack table (32 KB).
tables_kb=$((32 * 1024 + 16 * 1024 + 64 + 64 + 32))
row "resident memory after start-up (KB)" "$rss" "hash and constant tables $tables_kb" \
  "$(ratio "$rss" "$tables_kb")" "our resident size / the tables" "near 1.0"
row "resident memory after start-up (KB)" "$rss" "stockfish $their_rss" "$(ratio "$rss" "$their_rss")" \
  "our resident size / theirs (its default hash: 16 MB)" "(for comparison)"

# --- the table -----------------------------------------------------------------

cd - >/dev/null || exit 1
mkdir -p "$(dirname "$out")"
{
  echo "Bench signature: $signature nodes. $rounds runs for each timed figure, taken in turn with the peer's."
  echo
  echo "| Figure | Quolm | Peer | Ratio | Ratio is | Goal |"
  echo "|---|---|---|---|---|---|"
  printf '%s\n' "${rows[@]}"
} | tee "$out"
