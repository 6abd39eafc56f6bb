#include "search/report/search_result.h"

#include <cstdio>

#include "board/attack.h"
#include "board/makemove.h"
#include "board/position.h"
#include "moves/legal_move.h"
#include "search/clock/clock.h"
#include "search/input/search_poll.h"
#include "search/report/closing_line.h"
#include "search/report/report_format.h"
#include "search/search_state.h"
#include "search/tt.h"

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

void printConsoleMove(Move move) {
    std::fputs("\nmove ", stdout);
    printMove(move);
    std::fputs("\n\n", stdout);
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
    printConsoleMove(best);
    const int a = score < 0 ? -score : score;
    if (a < MATE_BOUND) return;
    if (a == MATE_SCORE - 1)
        std::fputs("\ncheckmate.\n\n", stdout);
    else if (score > 0)
        std::printf("\ngives mate in %d.\n\n", (MATE_SCORE + 1 - score) / 2);
    else
        std::printf("\nreceives mate in %d.\n\n", (score + MATE_SCORE) / 2);
}
