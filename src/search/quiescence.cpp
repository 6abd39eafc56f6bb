#include "search/quiescence.h"

#include "board/attack.h"
#include "board/makemove.h"
#include "board/position.h"
#include "eval/eval_cache.h"
#include "moves/movegen.h"
#include "search/limits.h"
#include "search/margins.h"
#include "search/node_entry.h"
#include "search/ordering.h"
#include "search/search_state.h"

// Resolves captures below the horizon: the side to move may stand on its static
// evaluation or try captures and promotions (every evasion when in check) until the
// position is quiet. Fails hard at alpha, soft at beta; never returns a mate score,
// and keeps no table entries, killers or history.
int quiescence(int alpha, int beta, bool followPv) {
    if (!enterNode()) return 0;
    ++ss.nodes;
    const int ply = pos.ply;
    ss.pvLength[ply] = ply;
    if (ply > ss.selDepth) ss.selDepth = ply;
    // Stand pat: the evaluation is a lower bound of what the side to move can get,
    // even in check.
    const int standPat = cachedEvaluate();
    // The per-ply tables end here; a line this long is scored as it stands.
    if (ply >= MAX_PLY - 1) return standPat;
    if (standPat >= beta) return standPat;
    if (standPat > alpha) alpha = standPat;

    const bool inCheck = sideToMoveInCheck();
    ScoredMove list[MAX_MOVES];
    int n;
    int firstPick;
    if (inCheck) {
        // On the leftmost path the previous iteration's evasion goes first.
        n = generateEvasions(list);
        firstPick = scoreMoves(list, n, followPv ? ss.pv[0][ply] : 0);
    } else {
        n = generateCaptures(list);
        firstPick = scoreCaptures(list, n);
    }
    if (n == 0) return alpha;
    takeFirstPick(list, n, firstPick);

    // Out of check, a capture (not a promotion) whose ordering score falls more than
    // the margin short of what alpha needs beyond the evaluation is skipped before it
    // is made. In practice that is a losing capture whose exchange value is too low:
    // winning and even captures score far higher, beyond any gap short of mate scores.
    // Computed once with the alpha of the stand-pat step, not raised with alpha.
    const int threshold = alpha - standPat - QS_LOSING_CAPTURE_MARGIN;
    int legal = 0;
    for (int i = 0; i < n; ++i) {
        if (i != 0) pickNextMove(list, n, i);
        const Move m = list[i].move;
        if (!inCheck && movePromoted(m) == 0 && list[i].score < threshold) continue;
        // The child's evaluation is fetched while the move is made.
        evalCachePrefetch(keyAfter(m));
        if (!makeMove(m)) continue;
        ++legal;
        // Only the first legal move's child stays on the leftmost path.
        const int score = -quiescence(-beta, -alpha, legal == 1 ? followPv : false);
        unmakeMove();
        if (score > alpha) {
            updatePv(m);
            if (score >= beta) return score;
            alpha = score;
        }
    }
    return alpha;
}
