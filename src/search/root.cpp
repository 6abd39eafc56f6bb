#include "search/root.h"

#include <cstdio>

#include "board/attack.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/settings.h"
#include "moves/movegen.h"
#include "search/clock.h"
#include "search/extension.h"
#include "search/ordering.h"
#include "search/pv_text.h"
#include "search/pvs.h"
#include "search/report_format.h"
#include "search/search_state.h"
#include "search/tt.h"

bool searchOutputOff = false;

namespace {

struct Speed {
    i32 elapsed;
    unsigned long long nps;
};

Speed currentSpeed() {
    Speed sp;
    sp.elapsed = elapsedMs(settings.searchStartMs);
    sp.nps = sp.elapsed > 0 ? (ss.nodes / static_cast<u64>(sp.elapsed)) * 1000 : 0;
    return sp;
}

void printProgress() {
    const Speed sp = currentSpeed();
    std::printf("info time %d nodes %llu nps %llu hashfull %d\n", sp.elapsed,
                static_cast<unsigned long long>(ss.nodes), sp.nps, ttHashfullPermill());
}

void printUciBest(int s, int depth) {
    char text[PV_TEXT_SIZE];
    const int plies = depth / 4;
    const int count = buildPvText(text, plies, matePlies(s));
    const int seldepth = count > plies ? count : 0;
    const Speed sp = currentSpeed();
    const bool mate = s >= MATE_BOUND || s <= -MATE_BOUND;
    std::printf("info depth %d seldepth %d score %s %d time %d nodes %llu nps %llu hashfull %d pv %s \n",
                plies, seldepth, mate ? "mate" : "cp", mate ? mateInMoves(s) : s, sp.elapsed,
                static_cast<unsigned long long>(ss.nodes), sp.nps, ttHashfullPermill(), text);
}

void printConsoleBest(int s, int depth) {
    if (ss.pvLength[0] == 1) return;
    const int shown = settings.engineSide == 1 ? -s : s;
    std::printf("%2d %llu", depth / 4, static_cast<unsigned long long>(ss.nodes));
    const int pad = (shown >= 0 ? 11 : 10) - decimalLength(ss.nodes);
    for (int i = 0; i < pad; ++i) std::fputc(' ', stdout);
    char pawns[PAWNS_TEXT_SIZE];
    formatPawns(shown, pawns);
    std::printf(" %s ", pawns);
    const u32* line = nullptr;
    const int count = lineToReport(line, 0, matePlies(s));
    for (int i = 0; i < count; ++i) printMove(line[i]);
    std::fputs("\n", stdout);
}

}  // namespace

void printNewBest(int score, int depth) {
    if (settings.uciMode == 1)
        printUciBest(score, depth);
    else
        printConsoleBest(score, depth);
}

int rootSearch(int alpha, int beta, int depth) {
    ++ss.nodes;
    ss.pvLength[0] = 0;
    pos.ply = 0;
    ss.rootMovesSearched = 0;
    const bool uci = settings.uciMode == 1;
    const bool print = !searchOutputOff;

    const bool inCheck = sideToMoveInCheck();
    ScoredMove list[MAX_MOVES];
    int n;
    int g;
    if (inCheck) {
        n = generateEvasions(list);
        g = 4;
    } else {
        n = generateMoves(list);
        g = 0;
    }
    if (ss.pv[0][0] == 0) ss.pv[0][0] = ttBestMove();
    scoreMoves(list, n, ss.pv[0][0]);

    for (int i = 0; i < n; ++i) {
        pickNextMove(list, n, i);
        const u32 mv = list[i].move;
        if (!makeMove(mv)) continue;
        ttPrefetch();
        const int k = ++ss.rootMovesSearched;
        const bool givesCheck = sideToMoveInCheck();
        if (uci && print) {
            std::fputs("info currmove ", stdout);
            printMove(mv);
            std::printf(" currmovenumber %d\n", k);
            if (k % 7 == 0) printProgress();
        }
        const MoveClass mc = classifyMove(mv, givesCheck);
        const int childDepth = depth + g + mc.ext - 4;
        int s;
        if (k == 1) {
            s = -searchNode(-beta, -alpha, childDepth, true, true);
        } else if (k > 4 && depth > 8 && mc.quiet && g == 0 && mc.ext == 0) {
            s = isReducible(mv) ? -searchNode(-alpha - 1, -alpha, depth - 8, true, false) : alpha + 1;
            if (s > alpha) s = -searchNode(-alpha - 1, -alpha, depth - 4, true, false);
            if (s > alpha && s < beta) s = -searchNode(-beta, -alpha, depth - 4, true, false);
        } else {
            s = -searchNode(-alpha - 1, -alpha, childDepth, true, false);
            if (s > alpha && s < beta) s = -searchNode(-beta, -alpha, childDepth, true, false);
        }
        unmakeMove();
        if (ss.stop) return 0;

        if (s > alpha) {
            updatePv(mv);
            if (print) printNewBest(s, depth);
            if (s >= beta) {
                recordKiller(mv);
                return s;
            }
            addHistory(mv, depth);
            alpha = s;
        }
    }
    if (ss.rootMovesSearched > 0) return alpha;
    return inCheck ? -MATE_SCORE : 0;
}
