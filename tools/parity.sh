#!/bin/bash
# Runs the same deterministic console transcript on two builds of the engine
# (the x86-64 and the i386 one) and compares their output byte for byte.
#
#   tools/parity.sh BIN64 BIN32 [INPUT]
#
# INPUT defaults to tests/hardening/parity.in (perft, divide, evaluations,
# depth-limited searches from many positions, an EPD suite and perft file,
# bench). Each engine runs in a working directory of its own that holds only
# the *.epd files found beside INPUT (no book). Only what depends on the clock is left
# out of the comparison: the speed line after a search ("N Kn/s, S sec") and
# the nps figure of the bench line. Exit status 0 when the outputs are equal.
set -u

bin64=${1:?usage: tools/parity.sh BIN64 BIN32 [INPUT]}
bin32=${2:?usage: tools/parity.sh BIN64 BIN32 [INPUT]}
root=$(cd "$(dirname "$0")/.." && pwd)
input=${3:-$root/tests/hardening/parity.in}
limit=${PARITY_TIMEOUT:-600}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs one engine on the input; its filtered output goes to the named file.
run() {
  local bin=$1 out=$2 dir
  dir=$(mktemp -d "$work/run.XXXXXX")
  # The EPD files the transcript names, beside the input.
  cp "$(dirname "$input")"/*.epd "$dir"/ 2>/dev/null
  (cd "$dir" && timeout "$limit" "$bin" <"$input" >"$out.raw")
  local rc=$?
  sed -E -e '/^   [0-9]+ Kn\/s,  [0-9]+\.[0-9]{2} sec$/d' \
    -e 's/^([0-9]+) nodes [0-9]+ nps$/\1 nodes (nps) nps/' "$out.raw" >"$out"
  return $rc
}

for bin in "$bin64" "$bin32"; do
  if [ ! -x "$bin" ]; then
    echo "parity: $bin is not built" >&2
    exit 1
  fi
done

status=0
run "$(realpath "$bin64")" "$work/out64" || { echo "parity: $bin64 ended with status $?" >&2; status=1; }
run "$(realpath "$bin32")" "$work/out32" || { echo "parity: $bin32 ended with status $?" >&2; status=1; }

if ! cmp -s "$work/out64" "$work/out32"; then
  echo "parity: the outputs differ:"
  diff "$work/out64" "$work/out32" | head -n 40
  exit 1
fi
if [ ! -s "$work/out64" ]; then
  echo "parity: no output at all" >&2
  exit 1
fi
[ $status -eq 0 ] || exit 1
lines=$(wc -l <"$work/out64")
bytes=$(wc -c <"$work/out64")
signature=$(sed -n 's/^\([0-9]*\) nodes (nps) nps$/\1/p' "$work/out64" | tail -n 1)
echo "parity: $lines lines ($bytes bytes) identical${signature:+, bench signature $signature}"
