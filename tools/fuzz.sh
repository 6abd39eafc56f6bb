#!/bin/bash
# Runs the fuzz targets built in build/fuzz (see tests/fuzz/CMakeLists.txt).
#
#   tools/fuzz.sh SECONDS [TARGET...]
#
# For each target (all that tests/fuzz/CMakeLists.txt lists when none is named): first every
# case of its corpus tests/fuzz/corpus/<target>/ runs once (the seeds and the
# regression cases of faults found before), then the fuzzer runs for SECONDS,
# keeping what it learns in build/fuzz/work/<target>/ and any input that fails
# in build/fuzz/crashes/. A summary line per target gives the executions and
# the faults; the exit status is non-zero when any target failed.
#
# The targets run side by side, at most FUZZ_JOBS at a time (default: the number
# of cores), each fuzzer on one core; their summary lines keep the targets' order.
#
# FUZZ_BUILD (default build/fuzz) names another build directory; FUZZ_ARGS adds
# arguments for every fuzzer run (e.g. FUZZ_ARGS=-jobs=4). With FUZZ_FRESH=1 each
# run starts from the corpus alone and keeps nothing (the inputs learnt in
# earlier runs would take their own time to replay): what make test does.
set -u

seconds=${1:?usage: tools/fuzz.sh SECONDS [TARGET...]}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/fuzz}
corpora=$root/tests/fuzz/corpus

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # The targets the build lists (QUOLM_FUZZ_TARGETS of tests/fuzz/CMakeLists.txt).
  read -r -a targets < <(sed -n 's/^set(QUOLM_FUZZ_TARGETS \(.*\))$/\1/p' "$root/tests/fuzz/CMakeLists.txt")
fi

mkdir -p "$build/crashes"
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# fuzz_one INDEX NAME: replays the corpus of NAME, fuzzes it, and writes its summary
# line to $results/INDEX.line (and its exit status to $results/INDEX.rc).
fuzz_one() {
  local index=$1 name=$2
  local bin=$build/${name}_fuzz
  local line rc=0
  if [ ! -x "$bin" ]; then
    echo "fuzz: $bin is not built" >&2
    echo "$name: not built" >"$results/$index.line"
    echo 1 >"$results/$index.rc"
    return
  fi
  local corpus=$corpora/$name
  local work=$build/work/$name
  [ "${FUZZ_FRESH:-0}" = 1 ] && work=$(mktemp -d)
  mkdir -p "$corpus" "$work"
  local log=$build/$name.log
  local options=(-timeout=25 -rss_limit_mb=4096 -max_len=4096 "-artifact_prefix=$build/crashes/$name-")
  [ -f "$root/tests/fuzz/$name.dict" ] && options+=("-dict=$root/tests/fuzz/$name.dict")

  echo "== fuzz $name: corpus replay, then $seconds s"
  if ! "$bin" "${options[@]}" -runs=0 "$corpus" >"$log" 2>&1; then
    tail -n 40 "$log"
    [ "${FUZZ_FRESH:-0}" = 1 ] && rm -rf "$work"
    echo "$name: a corpus case fails (see $log)" >"$results/$index.line"
    echo 1 >"$results/$index.rc"
    return
  fi

  # shellcheck disable=SC2086
  "$bin" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 ${FUZZ_ARGS:-} \
    "$work" "$corpus" >"$log" 2>&1
  rc=$?
  [ "${FUZZ_FRESH:-0}" = 1 ] && rm -rf "$work"
  local runs time
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
  if [ $rc -ne 0 ]; then
    grep -E 'fuzz check failed|ERROR: |SUMMARY: |Test unit written' "$log" | head -n 8
    line="$name: FAULT after ${runs:-?} executions (see $log)"
    rc=1
  else
    line="$name: ${runs:-?} executions in ${time:-$seconds} s, no fault"
  fi
  echo "$line" >"$results/$index.line"
  echo $rc >"$results/$index.rc"
}

parallel=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$parallel" -ge 1 ] 2>/dev/null || parallel=1
running=0
for index in "${!targets[@]}"; do
  if [ $running -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
  fuzz_one "$index" "${targets[$index]}" &
  running=$((running + 1))
done
wait

status=0
echo
for index in "${!targets[@]}"; do
  cat "$results/$index.line" 2>/dev/null || echo "${targets[$index]}: no result"
  [ "$(cat "$results/$index.rc" 2>/dev/null || echo 1)" = 0 ] || status=1
done
exit $status
