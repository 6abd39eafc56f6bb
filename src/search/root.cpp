#include "search/root.h"

#include "board/attack.h"
#include "board/makemove.h"
#include "board/position.h"
#include "moves/movegen.h"
#include "search/extension.h"
#include "search/limits.h"
#include "search/margins.h"
#include "search/ordering.h"
#include "search/pvs.h"
#include "search/report/root_lines.h"
#include "search/search_state.h"
#include "search/strength.h"
#include "search/threads/node_pool.h"
#include "search/tt.h"

namespace {

// A root move the search leaves out: not among the "searchmoves" of the "go", or
// one of the lines a multi-line search has already found at this depth.
bool rootMoveSkipped(Move mv) {
    for (int i = 0; i < ss.rootExcludedCount; ++i)
        if (ss.rootExcluded[i] == mv) return true;
    if (activeLimits.rootMoveCount == 0) return false;
    for (int i = 0; i < activeLimits.rootMoveCount; ++i)
        if (activeLimits.rootMoves[i] == mv) return false;
    return true;
}

}  // namespace

int rootSearch(int alpha, int beta, int depth) {
    // A node limit shared among threads counts the root's node too.
    if (ss.nodes >= ss.nodeStopAt && nodePoolOn() && !nodeGrant()) {
        ss.stop = true;
        return 0;
    }
    const u64 rootStartNodes = ss.nodes;
    ss.rootBestMoveNodes = 0;
    ++ss.nodes;
    ss.pvLength[0] = 0;
    pos.ply = 0;
    ss.rootMovesSearched = 0;
    const bool uci = activeLimits.uci;
    const bool print = !ss.outputOff;

    // The root has no draw test, table cut-off, null move, futility pruning or
    // internal deepening: it searches every move and reports on them. In check every move is extended
    // by a ply; a single reply gets no more than that here.
    const bool inCheck = sideToMoveInCheck();
    ScoredMove list[MAX_MOVES];
    int n;
    int g;
    if (inCheck) {
        n = generateEvasions(list);
        g = CHECK_EXTENSION;
    } else {
        n = generateMoves(list);
        g = 0;
    }
    // The previous iteration's best move goes first; in the first iteration the
    // table may know one.
    if (ss.pv[0][0] == 0) ss.pv[0][0] = ttBestMove();
    scoreMoves(list, n, ss.pv[0][0]);

    for (int i = 0; i < n; ++i) {
        pickNextMove(list, n, i);
        const Move mv = list[i].move;
        if (rootMoveSkipped(mv) || !makeMove(mv)) continue;
        ttPrefetch();
        const int k = ++ss.rootMovesSearched;
        const bool givesCheck = sideToMoveInCheck();
        if (uci && print) reportCurrentMove(mv, k);
        const MoveClass mc = classifyMove(mv, givesCheck);
        // The first move gets the full window and follows the previous line. The
        // root reduces late moves from its fifth legal move on, one earlier than the
        // nodes below, and has no mate-threat test: it tries no null move.
        // Under the strength limit each move's score carries a bonus fixed for the
        // search; the move is searched in the window shifted by it.
        const int bonus = rootMoveBonus(mv);
        const u64 moveStartNodes = ss.nodes;
        int s;
        if (k == 1)
            s = -searchNode(-(beta - bonus), -(alpha - bonus), depth + g + mc.ext - ONE_PLY, true, true);
        else
            s = searchLaterMove(mv, mc, g, alpha - bonus, beta - bonus, depth, k >= LMR_FIRST_ROOT_MOVE);
        s += bonus;
        unmakeMove();
        if (ss.stop) return 0;

        // A new best move is reported at once. The root stores nothing in the table.
        if (s > alpha) {
            ss.rootBestMoveNodes = ss.nodes - moveStartNodes;
            ss.rootNodes = ss.nodes - rootStartNodes;
            updatePv(mv);
            if (print && !ss.newBestOutputOff)
                reportNewBest(s - bonus, depth, s >= beta ? ScoreBound::Lower : ScoreBound::Exact);
            if (s >= beta) {
                recordKiller(mv);
                return s;
            }
            addHistory(mv, depth);
            alpha = s;
        }
    }
    ss.rootNodes = ss.nodes - rootStartNodes;
    // Alpha when no move beat it, so that the driver sees a fail-low as exactly alpha;
    // without a legal move, checkmate or stalemate.
    if (ss.rootMovesSearched > 0) return alpha;
    return inCheck ? -MATE_SCORE : 0;
}
