// How long a search on the clock goes on: the soft target stretched or shrunk by
// what the iterations show. A best move that changes from one iteration to the
// next, or a score that falls, says the search has not settled and earns it more
// time; a move that has held for several iterations and takes most of the nodes
// says more time would seldom change it, and the search ends sooner. The scaled
// target never passes the hard limit, and only a search on the clock (a target,
// not "movetime", not pondering, not infinite) is scaled: searches to a depth or
// a node count, and the bench, search exactly as without it.
#pragma once
#include "board/types.h"

// Factors are in 1/TIME_SCALE_ONE: TIME_SCALE_ONE leaves the target as it is.
constexpr i32 TIME_SCALE_ONE = 1024;

// Best-move changes: each change adds BEST_MOVE_CHANGE_WEIGHT to an instability
// that halves with every iteration after it, and the target grows by
// instability * BEST_MOVE_CHANGE_GAIN / TIME_SCALE_ONE: a change in the last
// iteration is worth half the target again, one an iteration earlier a quarter.
constexpr i32 BEST_MOVE_CHANGE_WEIGHT = TIME_SCALE_ONE;
constexpr i32 BEST_MOVE_CHANGE_GAIN = TIME_SCALE_ONE / 2;

// A falling score: the drop of the iteration's score below the mean of up to
// SCORE_MEMORY iterations before it, in centipawns, up to SCORE_DROP_CAP, adds
// SCORE_DROP_GAIN_PER_CP / TIME_SCALE_ONE of the target per centipawn (at the cap
// half the target again). Scores are taken within SCORE_CLAMP, so that a mate
// found or lost is a large drop, not an overflow.
constexpr int SCORE_MEMORY = 3;
constexpr i32 SCORE_DROP_CAP = 64;
constexpr i32 SCORE_DROP_GAIN_PER_CP = 8;
constexpr i32 SCORE_CLAMP = 2000;

// A settled move: once the best move has been the same for STABLE_ITERATIONS
// iterations in a row, and its share of the iteration's root nodes is above
// SETTLED_SHARE_FROM (per mille), the target shrinks in proportion to the share
// above it, down to SETTLED_LEAST_SCALE at a share of 100%: a move that takes
// nearly all the nodes is one no other move comes near.
constexpr int STABLE_ITERATIONS = 3;
constexpr i32 SETTLED_SHARE_FROM = 500;
constexpr i32 SETTLED_LEAST_SCALE = TIME_SCALE_ONE * 6 / 10;

// The factor stays within these bounds whatever the signals say.
constexpr i32 TIME_SCALE_MIN = TIME_SCALE_ONE / 2;
constexpr i32 TIME_SCALE_MAX = TIME_SCALE_ONE * 5 / 2;

// What one completed iteration tells the clock: its best move and score, the
// nodes the root spent below that move and below all its moves.
struct IterationSignals {
    Move best;
    i32 score;
    u64 bestMoveNodes;
    u64 rootNodes;
};

// The clock's memory of the iterations so far, for one search.
struct TimeUse {
    Move lastBest;
    i32 heldIterations;  // iterations in a row that ended with lastBest
    i32 instability;     // in 1/TIME_SCALE_ONE of a best-move change
    i32 scoreCount;
    i32 scores[SCORE_MEMORY];  // the latest iterations' scores, newest first
    i32 scale;                 // the factor after the latest iteration
};

// A new search: no iteration yet, the factor TIME_SCALE_ONE.
TimeUse timeUseStart();
// After a completed iteration: takes in its signals and returns the new factor.
i32 timeUseUpdate(TimeUse& t, const IterationSignals& s);
// The target scaled by the factor, never past the hard limit (and never below 0).
i32 scaledTargetMs(i32 targetMs, i32 budgetMs, i32 scale);
