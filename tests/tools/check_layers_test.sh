#!/bin/sh
# The layer check finds what the compiler reads: a copy of the sources passes as
# it stands, and fails with each kind of upward include put into it (a quoted
# include, one in angle brackets, one reached only through another header), and
# with each kind of include loop (two rooms, a room of a sub-folder, three rooms
# closed by a source file).
# Given object files, it fails on a symbol that a lower layer needs from a
# higher one (a record declared low and defined high, or a function the search
# would call in the front end).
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
echo '#include "frontend/number.h"' >>"$work/tree/src/search/search_host.h"
expect FAIL "an upward include in a header"

fresh
printf '#pragma once\n#include "frontend/engine.h"\n' >"$work/tree/src/board/relay.h"
echo '#include "board/relay.h"' >>"$work/tree/src/moves/move.cpp"
expect FAIL "an upward include reached through a header of a lower layer"

fresh
echo '#include "search/think.h"' >>"$work/tree/src/search/tt.cpp"
expect FAIL "two rooms of a layer that read each other"
# The walk may enter the loop at either room (it depends on which rooms read
# them first), and name the rooms the loop passes on its way.
grep 'include loop: ' "$work/out" | grep -E 'src/search/tt( |$)' | grep -Eq 'src/search/think( |$)' || {
    echo "check_layers_test: the loop is not named"; cat "$work/out"; failures=$((failures + 1)); }

fresh
echo '#include "search/report/pv_text.h"' >>"$work/tree/src/search/search_state.cpp"
expect FAIL "a loop through a header of a sub-folder"
grep -q 'include loop: .*src/search/report/pv_text.*src/search/search_state' "$work/out" || {
    echo "check_layers_test: the loop through the sub-folder is not named"; cat "$work/out"; failures=$((failures + 1)); }

fresh
mkdir -p "$work/tree/src/moves/ring"
printf '#pragma once\n#include "moves/ring/two.h"\n' >"$work/tree/src/moves/ring/one.h"
printf '#pragma once\n#include "moves/ring/three.h"\n' >"$work/tree/src/moves/ring/two.h"
printf '#pragma once\nint three();\n' >"$work/tree/src/moves/ring/three.h"
printf '#include "moves/ring/three.h"\n#include "moves/ring/one.h"\nint three() { return 3; }\n' \
    >"$work/tree/src/moves/ring/three.cpp"
expect FAIL "a loop of three rooms closed by a source file"
grep -q 'include loop: src/moves/ring/one -> src/moves/ring/two -> src/moves/ring/three -> src/moves/ring/one' \
    "$work/out" || { echo "check_layers_test: the loop of three is not named"; cat "$work/out"; failures=$((failures + 1)); }

# Symbols: two tiny layered trees of object files.
objects() {  # objects DIR: compiles every DIR/src/<layer>/*.cpp into DIR/obj/src/<layer>/*.cpp.o
    for f in "$1"/src/*/*.cpp; do
        layer=$(basename "$(dirname "$f")")
        mkdir -p "$1/obj/src/$layer"
        ${CXX:-c++} -std=c++20 -c "$f" -o "$1/obj/src/$layer/$(basename "$f").o" || return 1
    done
}
symbols() {  # symbols PASS|FAIL WHAT
    if sh "$check" "$work/sym" "$work/sym/obj" >"$work/out" 2>&1; then got=PASS; else got=FAIL; fi
    if [ "$got" != "$1" ]; then
        echo "check_layers_test: $2: expected $1, got $got"
        cat "$work/out"
        failures=$((failures + 1))
    fi
}
layers_tree() {
    rm -rf "$work/sym"
    for l in board moves eval search frontend; do mkdir -p "$work/sym/src/$l"; done
}

layers_tree
printf 'int boardValue = 1;\n' >"$work/sym/src/board/value.cpp"
printf 'extern int boardValue;\nint twice() { return 2 * boardValue; }\n' >"$work/sym/src/search/use.cpp"
objects "$work/sym" && symbols PASS "symbols from below"

printf 'bool probeBookMove(unsigned& m) { m = 0; return false; }\n' >"$work/sym/src/frontend/hooks.cpp"
printf 'bool probeBookMove(unsigned& m);\nbool book() { unsigned m; return probeBookMove(m); }\n' \
    >"$work/sym/src/search/asks.cpp"
objects "$work/sym" && symbols FAIL "a function the search calls in the front end"
rm "$work/sym/src/frontend/hooks.cpp" "$work/sym/src/search/asks.cpp"
rm -rf "$work/sym/obj"

printf 'extern int frontValue;\nint fromAbove() { return frontValue; }\n' >"$work/sym/src/eval/above.cpp"
printf 'int frontValue = 3;\n' >"$work/sym/src/frontend/value.cpp"
objects "$work/sym" && symbols FAIL "a symbol a lower layer needs from a higher one"
grep -q 'src/eval/above.cpp.o: needs frontValue from a later layer' "$work/out" || {
    echo "check_layers_test: the symbol from above is not named"; cat "$work/out"; failures=$((failures + 1)); }

exit $failures
