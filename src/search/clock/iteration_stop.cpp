#include "search/clock/iteration_stop.h"

#include "search/clock/clock.h"
#include "search/clock/time_use.h"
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

// The main thread's view of the iterations of the running search.
TimeUse clockUse = timeUseStart();

}  // namespace

void clockUseStart() { clockUse = timeUseStart(); }

void clockUseIteration(Move best, int score, u64 bestMoveNodes, u64 rootNodes) {
    timeUseUpdate(clockUse, IterationSignals{best, score, bestMoveNodes, rootNodes});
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
    // limit, which then ends the search at its first poll. The target is the one
    // the iterations so far have stretched or shrunk, within the hard limit.
    const int free = activeLimits.uci ? 0 : SOFT_STOP_AFTER_ITERATIONS;
    if (iteration <= free || activeLimits.noTimeLimit || activeLimits.fixedTime ||
        activeLimits.timeTargetMs <= 0)
        return false;
    const i32 target = scaledTargetMs(activeLimits.timeTargetMs, activeLimits.timeBudgetMs, clockUse.scale);
    return elapsedMs(searchStartMs) > static_cast<i64>(target) * SOFT_TIME_NUMERATOR / SOFT_TIME_DENOMINATOR;
}

}  // namespace

bool iterationEndsSearch(int iteration, int score) { return softTimeUp(iteration) || goLimitReached(score); }
