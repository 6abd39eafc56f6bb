#!/bin/sh
# The threaded work under ThreadSanitizer: the unit tests whose names speak of
# threads, the engine counting perft on several threads (the transcripts
# tests/e2e/*threads*.in, compared with their .out), searching on several
# threads (tests/integration/threads_stress.py) and reading input while it
# searches (tests/integration/search_input.py). Fails on any report of a data
# race, and on any other failure.
#
#   tools/tsan_check.sh BUILD_DIR     (a build with QUOLM_SANITIZE_THREAD=ON)
set -u
dir=${1:?usage: tools/tsan_check.sh BUILD_DIR}
root=$(dirname "$0")/..
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}"
status=0

# The Makefile's tsan build compiles only the test files that hold the word
# (QUOLM_TEST_FILES_WITH=Thread). A filter that matches no test passes in
# silence, so the tests it picks are counted first.
filter='*Thread*'
picked=$("$dir/quolm_tests" --gtest_filter="$filter" --gtest_list_tests | grep -c '^  ')
if [ "${picked:-0}" -eq 0 ]; then
    echo "tsan_check: no unit test matches $filter in $dir/quolm_tests"
    status=1
fi
"$dir/quolm_tests" --gtest_filter="$filter" --gtest_brief=1 || status=1

for input in "$root"/tests/e2e/*threads*.in; do
    [ -f "$input" ] || continue
    expected=${input%.in}.out
    output=$(mktemp)
    "$dir/quolm" <"$input" >"$output"
    rc=$?
    if [ "$rc" -ne 0 ]; then
        echo "tsan_check: $(basename "$input") ended the engine with status $rc (66: a race was reported)"
        status=1
    elif ! cmp -s "$output" "$expected"; then
        echo "tsan_check: $(basename "$input") differs from its transcript"
        status=1
    fi
    rm -f "$output"
done
# Searches on several threads, stopped, quit and resized between (a race report
# ends the engine with status 66, which the script reports).
python3 "$root/tests/integration/threads_stress.py" "$dir/quolm" --quick || status=1
# The input of a running search: the reader thread beside the search's threads.
python3 "$root/tests/integration/search_input.py" "$dir/quolm" --quick || status=1

[ "$status" -eq 0 ] && echo "tsan_check: no data race"
exit $status
