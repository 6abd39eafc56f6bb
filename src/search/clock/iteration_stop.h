// Whether a search is done once an iteration is complete: the soft time rule,
// and the node and mate limits of a UCI "go" (with the node budget of the
// strength limit).
#pragma once
#include "board/types.h"

// The soft time rule: no new iteration starts once 80/128 of the target time has
// passed, as one started that late would seldom finish before the hard limit; a
// console search is free of it for its first SOFT_STOP_AFTER_ITERATIONS iterations.
constexpr int SOFT_STOP_AFTER_ITERATIONS = 7;
constexpr i64 SOFT_TIME_NUMERATOR = 80;
constexpr i64 SOFT_TIME_DENOMINATOR = 128;

// The nodes a UCI search may use: the "go nodes" count, the budget of the strength
// limit, the smaller of the two when both apply; 0 for no limit.
u64 searchNodeLimit();
// After the iteration'th iteration, which scored score.
bool iterationEndsSearch(int iteration, int score);
// What the clock learns of a search's iterations (search/clock/time_use.h):
// forgotten as a search starts, told of each completed iteration of a search of
// one line: its best move and score, and the root's nodes below that move and
// below all moves.
void clockUseStart();
void clockUseIteration(Move best, int score, u64 bestMoveNodes, u64 rootNodes);
