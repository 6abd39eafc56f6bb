#include "search/think.h"

#include <cstdio>
#include <cstring>

#include "board/attack.h"
#include "board/makemove.h"
#include "board/position.h"
#include "moves/legal_move.h"
#include "search/clock.h"
#include "search/closing_line.h"
#include "search/go_limits.h"
#include "search/helpers.h"
#include "search/pv_text.h"
#include "search/report_format.h"
#include "search/root.h"
#include "search/root_report.h"
#include "search/search_hooks.h"
#include "search/search_state.h"
#include "search/strength.h"
#include "search/tt.h"

namespace {

// Iterations of a search without a depth limit (maxDepth 0).
constexpr int DEFAULT_ITERATIONS = 50;
// Each iteration after the first searches within this many centipawns of the
// score before it.
constexpr int ASPIRATION_WINDOW = 20;
// The soft time rule: no new iteration starts once 80/128 of the target time has
// passed, as one started that late would seldom finish before the hard limit; a
// console search is free of it for its first SOFT_STOP_AFTER_ITERATIONS iterations.
constexpr int SOFT_STOP_AFTER_ITERATIONS = 7;
constexpr i64 SOFT_TIME_NUMERATOR = 80;
constexpr i64 SOFT_TIME_DENOMINATOR = 128;

// The speed line of a console search: thousands of nodes per second and seconds.
void printSpeed(i32 startMs, u64 totalNodes) {
    const i32 ms = elapsedMs(startMs);
    if (ms <= 0) return;
    const u64 kilonodes = totalNodes / 1000;
    const u64 speed = kilonodes * 1000 / static_cast<u64>(ms);
    if (speed == 0) return;
    char seconds[PAWNS_TEXT_SIZE];
    formatHundredths((static_cast<i64>(ms) + 5) / 10, seconds);
    std::printf("   %llu Kn/s,  %s sec\n", static_cast<unsigned long long>(speed), seconds);
}

// The move to report: the search's best move if it is a real move of the root
// position, else the first legal one (a search stopped before its first root move
// completed may hold a stale table move there). 0 when there is no legal move.
Move reportedMove() {
    const Move best = legalMatch(ss.pv[0][0]);
    return best != 0 ? best : firstLegalMove();
}

// The reply to offer for pondering after best: the PV's second move, or the table's
// move of the position after best, and only a legal one.
Move ponderMove(Move best) {
    if (!makeMove(best)) return 0;
    Move p = 0;
    if (ss.pv[0][0] == best && ss.pv[0][1] != 0) p = legalMatch(ss.pv[0][1]);
    if (p == 0) p = legalMatch(ttBestMove());
    unmakeMove();
    return p;
}

void reportUci(Move best) {
    waitForStop();
    printClosingLine(best);
    if (best == 0) {
        std::fputs("bestmove 0000\n", stdout);
        return;
    }
    std::fputs("bestmove ", stdout);
    printMove(best);
    const Move p = ponderMove(best);
    if (p != 0) {
        std::fputs("ponder ", stdout);
        printMove(p);
    }
    std::fputs("\n", stdout);
}

void reportConsole(Move best, int score) {
    if (best == 0) {
        // No legal move: nothing is played.
        if (isInCheck(pos.side))
            std::fputs("\nreceives mate in 0.\n\n", stdout);
        else
            std::fputs("\nstalemate.\n\n", stdout);
        return;
    }
    playMoveIfLegal(best);
    std::fputs("\nmove ", stdout);
    printMove(best);
    std::fputs("\n\n", stdout);
    const int a = score < 0 ? -score : score;
    if (a < MATE_BOUND) return;
    if (a == MATE_SCORE - 1)
        std::fputs("\ncheckmate.\n\n", stdout);
    else if (score > 0)
        std::printf("\ngives mate in %d.\n\n", (MATE_SCORE + 1 - score) / 2);
    else
        std::printf("\nreceives mate in %d.\n\n", (score + MATE_SCORE) / 2);
}

}  // namespace

int iterationLimit(int maxDepth) {
    if (maxDepth == 0) return DEFAULT_ITERATIONS;
    if (maxDepth < 0) return 1;
    return maxDepth > MAX_ITERATIONS ? MAX_ITERATIONS : maxDepth;
}

void prepareSearch() {
    ss.nodes = 0;
    helperNodesForget();
    ss.stop = false;
    stopCommanded = false;
    ss.selDepth = 0;
    std::memset(ss.pv, 0, sizeof ss.pv);
    std::memset(ss.pvLength, 0, sizeof ss.pvLength);
    std::memset(ss.historyScore, 0, sizeof ss.historyScore);
    ttNewSearch();
    nodeStopAt = ~0ULL;
    rootNoiseCp = 0;
    rootExcludedCount = 0;
    clearRootReports();
}

namespace {

// The nodes a UCI search may use: the "go nodes" count, the budget of the strength
// limit, the smaller of the two when both apply; 0 for no limit.
u64 searchNodeLimit() {
    if (!activeLimits.uci) return 0;
    u64 limit = activeLimits.nodes;
    const u64 budget = activeLimits.limitStrength ? strengthNodeBudget(activeLimits.uciElo) : 0;
    if (budget != 0 && (limit == 0 || budget < limit)) limit = budget;
    return limit;
}

// After a completed iteration: whether the "go" limits of nodes and mate distance
// say the search is done.
bool goLimitReached(int score) {
    const u64 limit = searchNodeLimit();
    if (limit != 0) {
        nodeStopAt = limit;
        if (searchNodes() >= limit) return true;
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

// One line of a multi-line search, kept until its depth is done.
struct RootLine {
    int score;
    int bonus;
    Move first;
    Move second;
    char text[PV_TEXT_SIZE];
};

RootLine lines[MAX_MULTI_PV];
Move previousFirst[MAX_MULTI_PV];

// A multi-line search: at each depth the best move is searched with the full window,
// then the best of the moves left, and so on, until `wanted` lines are found or no
// move is left; the lines are reported together, best first, once the depth is
// done. A stop leaves the last completed depth's best move (or, when the new depth
// already has its first line, that one) for the report.
int runMultiLine(int depthLimit, int wanted) {
    int depth = ONE_PLY;
    int score = 0;
    int previousCount = 0;
    Move best[2] = {0, 0};
    newBestOutputOff = true;
    for (int iteration = 1; iteration <= depthLimit; ++iteration) {
        ss.selDepth = 0;
        rootExcludedCount = 0;
        int found = 0;
        while (found < wanted) {
            ss.pv[0][0] = found < previousCount ? previousFirst[found] : 0;
            const int s = rootSearch(-INFINITE_SCORE, INFINITE_SCORE, depth);
            if (ss.stop || ss.rootMovesSearched == 0) break;
            RootLine& line = lines[found++];
            line.first = ss.pv[0][0];
            line.second = ss.pvLength[0] > 1 ? ss.pv[0][1] : 0;
            line.bonus = rootMoveBonus(line.first);
            line.score = s;
            buildPvText(line.text, depth / ONE_PLY, s - line.bonus);
            // The first line of a depth is its best: the move played if the search
            // ends before the depth is done.
            if (found == 1)
                noteRootReport(line.first, s - line.bonus, ScoreBound::Exact, depth / ONE_PLY, line.text);
            rootExcluded[rootExcludedCount++] = line.first;
        }
        if (found > 0) {
            best[0] = lines[0].first;
            best[1] = lines[0].second;
        }
        if (ss.stop) break;
        if (found == 0) break;
        // Ranked by score; the order of equal scores is the order found.
        for (int i = 1; i < found; ++i) {
            const RootLine moved = lines[i];
            int j = i;
            while (j > 0 && lines[j - 1].score < moved.score) {
                lines[j] = lines[j - 1];
                --j;
            }
            lines[j] = moved;
        }
        for (int i = 0; i < found; ++i) {
            previousFirst[i] = lines[i].first;
            if (!searchOutputOff)
                printUciLineText(i + 1, lines[i].score - lines[i].bonus, ScoreBound::Exact, depth / ONE_PLY,
                                 ss.selDepth, lines[i].text);
        }
        noteIterationDone(depth / ONE_PLY);
        previousCount = found;
        score = lines[0].score;
        best[0] = lines[0].first;
        best[1] = lines[0].second;
        if (softTimeUp(iteration) || goLimitReached(score)) break;
        depth += ONE_PLY;
    }
    rootExcludedCount = 0;
    newBestOutputOff = false;
    ss.pv[0][0] = best[0];
    ss.pv[0][1] = best[1];
    return score;
}

}  // namespace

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
            if (uci && score <= alpha && !searchOutputOff && ss.rootMovesSearched > 0)
                printUciLine(0, score - rootMoveBonus(ss.pv[0][0]), ScoreBound::Upper, depth);
            score = rootSearch(-INFINITE_SCORE, INFINITE_SCORE, depth);
            if (ss.stop) break;
        }
        noteIterationDone(depth / ONE_PLY);
        if (softTimeUp(iteration) || goLimitReached(score)) break;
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

void think(const SearchLimits& limits) {
    const i32 startMs = nowMs();
    activeLimits = limits;
    setPollInterval(activeLimits.pollNodes);
    u64 totalNodes = 0;
    const int depthLimit = iterationLimit(activeLimits.maxDepth);
    prepareSearch();
    searchStartMs = nowMs();
    const bool uci = activeLimits.uci;

    strengthNewSearch(uci && activeLimits.limitStrength, activeLimits.uciElo);

    if (activeLimits.bookAllowed) {
        Move m = 0;
        if (probeBookMove(m)) {
            if (uci) {
                if (makeMove(m)) {
                    unmakeMove();
                    waitForStop();
                    char text[8];
                    reportMoveText(m, text);
                    std::printf("info string book move %s\n", text);
                    printDepthZeroLine(m);
                    std::fputs("bestmove ", stdout);
                    printMove(m);
                    std::fputs("\n", stdout);
                    return;
                }
            } else if (playMoveIfLegal(m)) {
                std::fputs("\nmove ", stdout);
                printMove(m);
                std::fputs("\n\n", stdout);
                return;
            }
        }
    }

    // The strength limit is calibrated on one thread.
    const int threads = uci && activeLimits.limitStrength ? 1 : activeLimits.threads;
    helpersStart(threads - 1, depthLimit, ASPIRATION_WINDOW);
    const int score = runIterations(depthLimit, totalNodes);
    helpersStop();
    totalNodes += helperNodes();
    const Move best = reportedMove();
    if (uci) {
        keepHumanPace();
        reportUci(best);
        return;
    }
    printPlayedMoveLine(best);
    printSpeed(startMs, totalNodes);
    reportConsole(best, score);
}
