#!/bin/sh
# The layer check finds what the compiler reads: a copy of the sources passes as
# it stands, and fails with each kind of upward include put into it (a quoted
# include, one in angle brackets, one reached only through another header).
#   tests/tools/check_layers_test.sh SOURCE_DIR
set -u
src=${1:?usage: check_layers_test.sh SOURCE_DIR}
check=$src/tools/check_layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fresh() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    cp -r "$src/src" "$work/tree/src"
}

expect() {  # expect PASS|FAIL WHAT
    if sh "$check" "$work/tree" >"$work/out" 2>&1; then got=PASS; else got=FAIL; fi
    if [ "$got" != "$1" ]; then
        echo "check_layers_test: $2: expected $1, got $got"
        cat "$work/out"
        failures=$((failures + 1))
    fi
}

fresh
expect PASS "the sources as they are"

fresh
echo '#include "frontend/book.h"' >>"$work/tree/src/search/tt.cpp"
expect FAIL "a quoted upward include"
grep -q 'src/search/tt.cpp: search reads src/frontend/book.h' "$work/out" || {
    echo "check_layers_test: the upward include is not named"; failures=$((failures + 1)); }

fresh
echo '#include <search/think.h>' >>"$work/tree/src/eval/evaluate.cpp"
expect FAIL "an upward include in angle brackets"

fresh
echo '#include "frontend/number.h"' >>"$work/tree/src/search/search_hooks.h"
expect FAIL "an upward include in a header"

fresh
printf '#pragma once\n#include "frontend/engine.h"\n' >"$work/tree/src/board/relay.h"
echo '#include "board/relay.h"' >>"$work/tree/src/moves/move.cpp"
expect FAIL "an upward include reached through a header of a lower layer"

exit $failures
