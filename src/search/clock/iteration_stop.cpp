#include "search/clock/iteration_stop.h"

#include "search/clock/clock.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/strength.h"
#include "search/threads/thread_reports.h"

u64 searchNodeLimit() {
    if (!activeLimits.uci) return 0;
    u64 limit = activeLimits.nodes;
    const u64 budget = activeLimits.limitStrength ? strengthNodeBudget(activeLimits.uciElo) : 0;
    if (budget != 0 && (limit == 0 || budget < limit)) limit = budget;
    return limit;
}

namespace {

// After a completed iteration: whether the "go" limits of nodes and mate distance
// say the search is done.
bool goLimitReached(int score) {
    const u64 limit = searchNodeLimit();
    if (limit != 0) {
        if (armNodeLimit(limit)) return true;
    }
    return activeLimits.mateMoves > 0 && score >= MATE_BOUND && mateInMoves(score) <= activeLimits.mateMoves;
}

bool softTimeUp(int iteration) {
    // A console search always has its first iterations; a UCI search on the clock,
    // whose target may be a few milliseconds, keeps to it from the first on. A
    // target of nothing (a clock with nothing to give) leaves the stop to the hard
    // limit, which then ends the search at its first poll.
    const int free = activeLimits.uci ? 0 : SOFT_STOP_AFTER_ITERATIONS;
    return iteration > free && !activeLimits.noTimeLimit && !activeLimits.fixedTime &&
           activeLimits.timeTargetMs > 0 &&
           elapsedMs(searchStartMs) >
               static_cast<i64>(activeLimits.timeTargetMs) * SOFT_TIME_NUMERATOR / SOFT_TIME_DENOMINATOR;
}

}  // namespace

bool iterationEndsSearch(int iteration, int score) { return softTimeUp(iteration) || goLimitReached(score); }
