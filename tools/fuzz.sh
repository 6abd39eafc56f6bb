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
status=0
summary=()
for name in "${targets[@]}"; do
  bin=$build/${name}_fuzz
  if [ ! -x "$bin" ]; then
    echo "fuzz: $bin is not built" >&2
    status=1
    summary+=("$name: not built")
    continue
  fi
  corpus=$corpora/$name
  work=$build/work/$name
  [ "${FUZZ_FRESH:-0}" = 1 ] && work=$(mktemp -d)
  mkdir -p "$corpus" "$work"
  log=$build/$name.log
  options=(-timeout=25 -rss_limit_mb=4096 -max_len=4096 "-artifact_prefix=$build/crashes/$name-")
  [ -f "$root/tests/fuzz/$name.dict" ] && options+=("-dict=$root/tests/fuzz/$name.dict")

  echo "== fuzz $name: corpus replay"
  if ! "$bin" "${options[@]}" -runs=0 "$corpus" >"$log" 2>&1; then
    tail -n 40 "$log"
    status=1
    summary+=("$name: a corpus case fails (see $log)")
    continue
  fi

  echo "== fuzz $name: $seconds s"
  # shellcheck disable=SC2086
  "$bin" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 ${FUZZ_ARGS:-} \
    "$work" "$corpus" >"$log" 2>&1
  rc=$?
  [ "${FUZZ_FRESH:-0}" = 1 ] && rm -rf "$work"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
  if [ $rc -ne 0 ]; then
    grep -E 'fuzz check failed|ERROR: |SUMMARY: |Test unit written' "$log" | head -n 8
    status=1
    summary+=("$name: FAULT after ${runs:-?} executions (see $log)")
  else
    summary+=("$name: ${runs:-?} executions in ${time:-$seconds} s, no fault")
  fi
done

echo
printf '%s\n' "${summary[@]}"
exit $status
