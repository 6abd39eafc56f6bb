#include "frontend/analysis/position_search.h"

#include "board/attack.h"
#include "moves/legal_move.h"
#include "search/checkpoint.h"
#include "search/clock/clock.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/think.h"
#include "search/threads/helper_threads.h"

namespace {

constexpr int ASPIRATION_WINDOW = 20;

}  // namespace

void searchPosition(const AnalysisLimits& limits, PositionScore& out, Move only) {
    out = PositionScore{};
    if (firstLegalMove() == 0) {
        out.score = isInCheck(pos.side) ? -MATE_SCORE : 0;
        return;
    }
    // A console search without the book and without output: the clock alone
    // stops it, at the time given (no soft target), or the depth.
    SearchLimits l{};
    l.noTimeLimit = limits.movetimeMs == 0;
    l.timeBudgetMs = limits.movetimeMs;
    l.fixedTime = true;
    l.maxDepth = limits.depth;
    l.threads = limits.threads;
    if (only != 0) {
        l.rootMoves[0] = only;
        l.rootMoveCount = 1;
    }
    activeLimits = l;
    setPollInterval(activeLimits.pollNodes);
    const bool savedOutputOff = ss.outputOff;
    ss.outputOff = true;
    prepareSearch();
    searchStartMs = nowMs();
    const int depthLimit = iterationLimit(limits.depth);
    helpersStart(limits.threads - 1, depthLimit, ASPIRATION_WINDOW, false, false);
    u64 nodes = 0;
    runIterations(depthLimit, nodes);
    helpersStop();
    ss.outputOff = savedOutputOff;

    // The last iteration completed; a search stopped within its first has the
    // PV table's line, with the score it was searched for so far.
    out.plies = ss.completedPlies;
    out.score = ss.completedScore;
    const Move* line = ss.completedLine;
    int length = ss.completedLength;
    if (ss.completedPlies == 0) {
        out.score = 0;
        line = ss.pv[0];
        length = ss.pvLength[0];
    }
    while (out.length < ANALYSIS_LINE_MAX && out.length < length && line[out.length] != 0) {
        out.line[out.length] = line[out.length];
        ++out.length;
    }
    if (out.length == 0) out.line[out.length++] = firstLegalMove();
}
