#include "search/report/closing_line.h"

#include "board/attack.h"
#include "board/makemove.h"
#include "eval/evaluate.h"
#include "search/limits.h"
#include "search/report/pv_text.h"
#include "search/report/root_lines.h"
#include "search/report/root_report.h"
#include "search/search_host.h"
#include "search/search_state.h"

namespace {

bool sameMove(Move a, Move b) {
    return a != 0 && (a & MOVE_SQUARES_AND_PROMOTION) == (b & MOVE_SQUARES_AND_PROMOTION);
}

// The static evaluation after the move, for the side that plays it.
int staticScoreAfter(Move move) {
    if (!makeMove(move)) return 0;
    const int score = -evaluate();
    unmakeMove();
    return score;
}

// The report the move played comes from: the latest one on it. A mate score that is
// only a bound (its distance is the window's, not a mate's) gives way to the latest
// exact report on the same move. Null when the search reported nothing on the move.
const RootReport* reportOf(Move best) {
    const RootReport& latest = latestReport;
    const RootReport& exact = latestExactReport;
    if (!sameMove(latest.move, best)) return sameMove(exact.move, best) ? &exact : nullptr;
    const bool mate = latest.score >= MATE_BOUND || latest.score <= -MATE_BOUND;
    if (mate && latest.bound != ScoreBound::Exact && sameMove(exact.move, best)) return &exact;
    return &latest;
}

}  // namespace

void reportDepthZeroLine(Move move) {
    ShownLine line;
    line.length = 1;
    line.moves[0] = move;
    reportUciLineMoves(0, staticScoreAfter(move), ScoreBound::Exact, 0, 0, line);
}

void reportClosingLine(Move best) {
    if (best == 0) {
        SearchReport none = timedReport(ReportKind::NoMoveLine);
        none.inCheck = sideToMoveInCheck();
        searchHost.report(none);
        return;
    }
    const RootReport* r = reportOf(best);
    if (r == nullptr) {
        reportDepthZeroLine(best);
        return;
    }
    const int multipv = activeLimits.multiPv > 1 ? 1 : 0;
    const bool mate = r->score >= MATE_BOUND || r->score <= -MATE_BOUND;
    if (r->bound == ScoreBound::Exact || !mate) {
        reportUciLineMoves(multipv, r->score, ScoreBound::Exact, r->plies, r->selDepth, r->shown);
        return;
    }
    // Shown without its bound, a mate score gets the line an exact one would.
    ShownLine line;
    restorePvLine(*r);
    buildPvLine(line, r->plies, r->score, ScoreBound::Exact);
    reportUciLineMoves(multipv, r->score, ScoreBound::Exact, r->plies, r->selDepth, line);
}

void reportPlayedMoveLine(Move best) {
    if (best == 0 || sameMove(consoleLineMove, best)) return;
    const RootReport* r = reportOf(best);
    if (r == nullptr) {
        ss.pv[0][0] = best;
        ss.pvLength[0] = 1;
        reportConsoleLine(staticScoreAfter(best), 0, ScoreBound::Exact, ss.nodes);
        return;
    }
    restorePvLine(*r);
    reportConsoleLine(r->score, r->plies * ONE_PLY, r->bound, r->nodes);
}
