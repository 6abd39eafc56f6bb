#!/bin/bash
# Runs the CTest suite of each given build directory (unit tests and end-to-end
# transcripts), then each extra step (a shell command that passes when it exits 0,
# counted as one test), all of them even when one fails, and ends with one summary
# line "total: P passed, F failed", after the time each suite and step took.
# Exit status 0 only when everything passed.
#
#   tools/run_tests.sh JOBS TRANSCRIPT_TIMEOUT BUILD_DIR... [-- STEP...]
#
# A build directory whose name ends in "asan" gets three times the transcript
# time limit (sanitizers slow the engine down). A test that sets no time limit of
# its own (the unit tests) is stopped and fails after five times that limit,
# so that a hung test cannot hold the whole run.
set -u

jobs=$1
timeout=$2
shift 2

passed=0
failed=0
status=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT

dirs=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  dirs+=("$1")
  shift
done
[ $# -gt 0 ] && shift
steps=("$@")
times=()

# Elapsed seconds since $start, for the table of times.
took() { echo $(($(date +%s) - start)); }

for dir in "${dirs[@]}"; do
  limit=$timeout
  case "$dir" in *asan) limit=$((timeout * 3)) ;; esac
  echo "== testing $dir"
  start=$(date +%s)
  QUOLM_TRANSCRIPT_TIMEOUT=$limit ctest --test-dir "$dir" -j "$jobs" \
    --timeout $((limit * 5)) --output-on-failure --no-tests=error 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$summary" ]; then
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
    bad=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$summary")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  if [ "$rc" -ne 0 ]; then
    status=1
    # A build whose tests could not run at all still counts as a failure.
    [ -n "$summary" ] && [ "$bad" -gt 0 ] || failed=$((failed + 1))
  fi
  times+=("$(took) s  ctest $dir")
done

for step in "${steps[@]}"; do
  echo "== $step"
  start=$(date +%s)
  if bash -c "$step"; then
    passed=$((passed + 1))
  else
    echo "== FAILED: $step"
    failed=$((failed + 1))
    status=1
  fi
  times+=("$(took) s  $step")
done

echo
echo "time of each part:"
printf '  %s\n' "${times[@]}"
echo
echo "total: $passed passed, $failed failed"
exit $status
