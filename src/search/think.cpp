#include "search/think.h"

#include <cstring>

#include "board/makemove.h"
#include "moves/legal_move.h"
#include "search/checkpoint.h"
#include "search/clock/clock.h"
#include "search/clock/human_pace.h"
#include "search/clock/iteration_stop.h"
#include "search/limits.h"
#include "search/multi_line.h"
#include "search/report/closing_line.h"
#include "search/report/pv_text.h"
#include "search/report/root_lines.h"
#include "search/report/root_report.h"
#include "search/report/search_result.h"
#include "search/root.h"
#include "search/search_host.h"
#include "search/search_state.h"
#include "search/strength.h"
#include "search/tablebase/search_probe.h"
#include "search/threads/helper_threads.h"
#include "search/threads/node_pool.h"
#include "search/threads/thread_reports.h"
#include "search/tt.h"

namespace {

// Iterations of a search without a depth limit (maxDepth 0).
constexpr int DEFAULT_ITERATIONS = 50;
// Each iteration after the first searches within this many centipawns of the
// score before it.
constexpr int ASPIRATION_WINDOW = 20;

}  // namespace

int iterationLimit(int maxDepth) {
    if (maxDepth == 0) return DEFAULT_ITERATIONS;
    if (maxDepth < 0) return 1;
    return maxDepth > MAX_ITERATIONS ? MAX_ITERATIONS : maxDepth;
}

void prepareSearch() {
    // What waits on the input as a search starts is obeyed at its regular
    // checkpoints, as it always was; only what arrives later calls for one at once.
    searchAttention.store(false, std::memory_order_relaxed);
    ss.nodes = 0;
    helperNodesForget();
    ss.stop = false;
    stopCommanded = false;
    ss.selDepth = 0;
    ss.completedPlies = 0;
    ss.completedLength = 0;
    std::memset(ss.pv, 0, sizeof ss.pv);
    std::memset(ss.pvLength, 0, sizeof ss.pvLength);
    std::memset(ss.historyScore, 0, sizeof ss.historyScore);
    ttNewSearch();
    ss.nodeStopAt = ~0ULL;
    rootNoiseCp = 0;
    ss.rootExcludedCount = 0;
    tablebaseSearchStart(ss);
    clearRootReports();
    clockUseStart();
}

int runIterations(int depthLimit, u64& totalNodes) {
    const bool uci = activeLimits.uci;
    int alpha = -INFINITE_SCORE;
    int beta = INFINITE_SCORE;
    int depth = ONE_PLY;
    int score = 0;
    if (uci && activeLimits.multiPv > 1) return runMultiLine(depthLimit, activeLimits.multiPv);
    for (int iteration = 1; iteration <= depthLimit; ++iteration) {
        // A console search counts each iteration's nodes on their own; UCI counts on.
        if (!uci) {
            totalNodes += ss.nodes;
            ss.nodes = 0;
        }
        ss.selDepth = 0;
        // A score at or outside the aspiration window is only a bound: search again
        // with the full window at the same depth. A fail low reports the bound it
        // found on the line searched before.
        score = rootSearch(alpha, beta, depth);
        if (ss.stop) break;
        if (score <= alpha || score >= beta) {
            if (uci && score <= alpha && !ss.outputOff && ss.rootMovesSearched > 0)
                reportUciLine(0, score - rootMoveBonus(ss.pv[0][0]), ScoreBound::Upper, depth);
            score = rootSearch(-INFINITE_SCORE, INFINITE_SCORE, depth);
            if (ss.stop) break;
        }
        noteIterationDone(depth / ONE_PLY);
        ss.completedPlies = depth / ONE_PLY;
        ss.completedScore = score;
        ss.completedLength = ss.pvLength[0];
        std::memcpy(ss.completedLine, ss.pv[0], sizeof(Move) * static_cast<std::size_t>(ss.pvLength[0]));
        clockUseIteration(ss.pv[0][0], score, ss.rootBestMoveNodes, ss.rootNodes);
        if (iterationEndsSearch(iteration, score)) break;
        // The next iteration looks a ply deeper within a window around this score.
        alpha = score - ASPIRATION_WINDOW;
        beta = score + ASPIRATION_WINDOW;
        if (alpha <= -INFINITE_SCORE) alpha = -INFINITE_SCORE;
        if (beta > INFINITE_SCORE) beta = INFINITE_SCORE;
        depth += ONE_PLY;
    }
    if (!uci) totalNodes += ss.nodes;
    return score;
}

namespace {

// Once the helpers are asked to stop, in a search whose helpers may lead: when a helper completed
// an iteration deeper than the main thread's last, its line becomes the search's
// (the PV table's first row and the report that closes the search) and its score
// is returned; otherwise `score`.
int takeDeeperHelperResult(int score) {
    HelperResult deeper;
    if (!deeperHelperResult(ss.completedPlies, deeper)) return score;
    const HelperResult* r = &deeper;
    std::memcpy(ss.pv[0], r->line, sizeof(Move) * static_cast<std::size_t>(r->length));
    if (r->length < MAX_PLY) ss.pv[0][r->length] = 0;
    ss.pvLength[0] = r->length;
    ss.selDepth = r->selDepth;
    ShownLine shown{};
    if (activeLimits.uci) buildPvLine(shown, r->plies, r->score);
    noteRootReport(r->line[0], r->score, ScoreBound::Exact, r->plies, shown);
    return r->score;
}

}  // namespace

void think(const SearchLimits& limits) {
    const i32 startMs = nowMs();
    activeLimits = limits;
    setPollInterval(activeLimits.pollNodes);
    u64 totalNodes = 0;
    const int depthLimit = iterationLimit(activeLimits.maxDepth);
    prepareSearch();
    searchStartMs = nowMs();
    const bool uci = activeLimits.uci;

    strengthNewSearch(uci && activeLimits.limitStrength, activeLimits.uciElo, static_cast<u32>(nowMs()));

    if (activeLimits.bookAllowed) {
        Move m = 0;
        if (searchHost.bookMove(m)) {
            if (uci) {
                if (makeMove(m)) {
                    unmakeMove();
                    waitForStop();
                    SearchReport book{};
                    book.kind = ReportKind::BookMove;
                    book.move = m;
                    searchHost.report(book);
                    reportDepthZeroLine(m);
                    reportBestMove(m, 0);
                    return;
                }
            } else if (playMoveIfLegal(m)) {
                reportConsoleMove(m, 0);
                return;
            }
        }
    }

    // The strength limit is calibrated on one thread.
    const int threads = uci && activeLimits.limitStrength ? 1 : activeLimits.threads;
    const bool oneLine = !(uci && activeLimits.multiPv > 1);
    helpersStart(threads - 1, depthLimit, ASPIRATION_WINDOW, oneLine, searchNodeLimit() != 0);
    int score = runIterations(depthLimit, totalNodes);
    // The answer does not wait for the helpers to end: they are asked to stop,
    // their completed iterations are taken as they stand, and they are waited
    // for once the answer is out (before anything else can change the tables).
    // A search whose node limit the threads share waits for them first, so that
    // it reports the whole count.
    if (nodePoolOn())
        helpersStop();
    else
        helpersAskToStop();
    totalNodes += helperNodes();
    score = takeDeeperHelperResult(score);
    const Move best = reportedMove();
    if (uci) {
        keepHumanPace();
        reportUci(best);
    } else {
        reportPlayedMoveLine(best);
        reportSpeed(startMs, totalNodes);
        reportConsole(best, score);
    }
    helpersStop();
}
