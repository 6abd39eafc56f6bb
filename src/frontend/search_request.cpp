/*
 * Builds a fresh SearchLimits for each search from global state, so the stored settings themselves
 * stay unchanged, then lets the tablebases narrow the root moves.
 */
#include "frontend/search_request.h"

#include "frontend/engine_options.h"
#include "frontend/protocol.h"
#include "frontend/search_settings.h"
#include "frontend/tablebase_root.h"
#include "frontend/thread_count.h"

SearchLimits searchRequest() {
    // The braces give the fields not assigned below their initial values instead of leaving them
    // indeterminate.
    SearchLimits limits{};
    limits.uci = uciMode;
    limits.engineSide = searchSettings.engineSide;
    limits.maxDepth = searchSettings.maxDepth;
    limits.noTimeLimit = searchSettings.noTimeLimit != 0;
    limits.timeBudgetMs = searchSettings.timeBudgetMs;
    limits.timeTargetMs = searchSettings.timeTargetMs;
    limits.fixedTime = searchSettings.fixedTime != 0;
    limits.resetTimerOnPonderhit = options.resetTimerOnPonderhit != 0;
    limits.bookAllowed = options.bookEnabled != 0;
    limits.multiPv = options.multiPv;
    limits.limitStrength = options.limitStrength != 0;
    limits.uciElo = options.uciElo;
    limits.threads = searchThreads();
    // Works on the global position, which must already be the one to search; it may fill the root
    // move list and the tablebase score.
    keepTablebaseRootMoves(limits);
    return limits;
}
