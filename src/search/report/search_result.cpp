#include "search/report/search_result.h"

#include "board/attack.h"
#include "board/makemove.h"
#include "board/position.h"
#include "moves/legal_move.h"
#include "search/checkpoint.h"
#include "search/clock/clock.h"
#include "search/report/closing_line.h"
#include "search/search_host.h"
#include "search/search_state.h"
#include "search/threads/thread_reports.h"
#include "search/tt.h"

void reportSpeed(i32 startMs, u64 totalNodes) {
    SearchReport r{};
    r.kind = ReportKind::ConsoleSpeed;
    r.timeMs = elapsedMs(startMs);
    r.nodes = totalNodes;
    r.tablebases = ss.tbProbeMen != 0;
    r.tbHits = searchTbHits();
    searchHost.report(r);
}

Move reportedMove() {
    const Move best = legalMatch(ss.pv[0][0]);
    return best != 0 ? best : firstLegalMove();
}

namespace {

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

}  // namespace

void reportBestMove(Move best, Move ponder) {
    SearchReport r{};
    r.kind = ReportKind::BestMove;
    r.move = best;
    r.ponder = ponder;
    searchHost.report(r);
}

void reportUci(Move best) {
    waitForStop();
    reportClosingLine(best);
    reportBestMove(best, best != 0 ? ponderMove(best) : 0);
}

void reportConsoleMove(Move move, int score) {
    SearchReport r{};
    r.kind = ReportKind::ConsoleMove;
    r.move = move;
    r.score = score;
    r.inCheck = move == 0 && isInCheck(pos.side);
    searchHost.report(r);
}

void reportConsole(Move best, int score) {
    // Without a legal move nothing is played.
    if (best != 0) playMoveIfLegal(best);
    reportConsoleMove(best, score);
}
