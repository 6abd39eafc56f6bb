#!/bin/sh
# Soak test: a few hundred refereed games at a very fast time control with the
# sanitizer build, against Stockfish at a low Skill Level and against the engine
# itself, each with pondering off and on. Reports crashes (sanitizer reports
# included), illegal moves, time forfeits, hangs, protocol errors and memory
# growth; exits non-zero when any leg had a fault.
#
#   tools/soak.sh [ENGINE] [GAMES]
#
# ENGINE defaults to build/asan/quolm (built with "make asan" when missing);
# GAMES (default 100) is the number of games of each leg against Stockfish, the
# two legs against itself play half as many. Environment:
#   SOAK_TC           time control, default 1+0.2 (seconds + increment)
#   SOAK_SKILL        Stockfish Skill Level, default 0
#   SOAK_CONCURRENCY  games played at once, default 4
#   SOAK_RSS_LIMIT    allowed growth in kB of an engine process after warm-up, default 8192
#   SOAK_DIR          where the PGN files and reports go, default build/soak/<date-time>
#   SOAK_BOOK         an opening book file put in the engines' working directory as book.bin
#                     (default none: the engines play without a book)
set -u

cd "$(dirname "$0")/.." || exit 2
ENGINE=${1:-build/asan/quolm}
GAMES=${2:-100}
TC=${SOAK_TC:-1+0.2}
SKILL=${SOAK_SKILL:-0}
CONC=${SOAK_CONCURRENCY:-4}
RSS_LIMIT=${SOAK_RSS_LIMIT:-8192}
DIR=${SOAK_DIR:-build/soak/$(date +%Y%m%d-%H%M%S)}
STOCKFISH=/usr/games/stockfish
HALF=$(( (GAMES + 1) / 2 ))

if [ ! -x "$ENGINE" ] && [ "$ENGINE" = build/asan/quolm ]; then
  make asan || exit 2
fi
[ -x "$ENGINE" ] || { echo "soak: no engine at $ENGINE" >&2; exit 2; }
mkdir -p "$DIR" || exit 2
BOOK_ARGS=
if [ -n "${SOAK_BOOK:-}" ]; then
  cp "$SOAK_BOOK" "$DIR/book.bin" || exit 2
  BOOK_ARGS="--engine-file $DIR/book.bin"
fi

# Sanitizer reports end the engine with a non-zero status and go to its standard
# error, which the match runner keeps and shows with the crash.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

status=0
leg() {
  name=$1
  shift
  echo "== $name"
  python3 tools/match.py --engine1 "$ENGINE" --tc "$TC" --concurrency "$CONC" \
    --random-plies 6 --isready-probe --check-pv --rss --max-rss-growth "$RSS_LIMIT" \
    --workdir "$DIR/$name.engines" --pgn "$DIR/$name.pgn" $BOOK_ARGS "$@" >"$DIR/$name.txt" 2>&1
  rc=$?
  sed -n '/^Match:/,$p' "$DIR/$name.txt"
  [ $rc -eq 0 ] || status=1
}

leg vs-stockfish --games "$GAMES" --seed 101 \
  --engine2 "$STOCKFISH" --engine2-option "Skill Level=$SKILL"
leg vs-stockfish-ponder --games "$GAMES" --seed 102 --ponder \
  --engine2 "$STOCKFISH" --engine2-option "Skill Level=$SKILL"
leg self --games "$HALF" --seed 103 --engine2 "$ENGINE"
leg self-ponder --games "$HALF" --seed 104 --ponder --engine2 "$ENGINE"

echo "== soak $( [ $status -eq 0 ] && echo passed || echo FAILED ): reports and games in $DIR"
exit $status
