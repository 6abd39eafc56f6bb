#include "search/quiescence.h"

#include "board/attack.h"
#include "board/makemove.h"
#include "board/position.h"
#include "eval/eval_cache.h"
#include "moves/movegen.h"
#include "search/clock.h"
#include "search/ordering.h"
#include "search/search_state.h"

int quiescence(int alpha, int beta, bool followPv) {
    if (ss.nodes % 8192 == 0) pollInput();
    ++ss.nodes;
    const int ply = pos.ply;
    ss.pvLength[ply] = ply;
    const int standPat = cachedEvaluate();
    // The per-ply tables end here; a line this long is scored as it stands.
    if (ply >= MAX_PLY - 1) return standPat;
    if (standPat >= beta) return standPat;
    if (standPat > alpha) alpha = standPat;

    const bool inCheck = sideToMoveInCheck();
    ScoredMove list[MAX_MOVES];
    int n;
    if (inCheck) {
        n = generateEvasions(list);
        scoreMoves(list, n, followPv ? ss.pv[0][ply] : 0);
    } else {
        n = generateCaptures(list);
        scoreCaptures(list, n);
    }
    if (n == 0) return alpha;

    const int threshold = alpha - standPat - 100;
    int legal = 0;
    for (int i = 0; i < n; ++i) {
        pickNextMove(list, n, i);
        const u32 m = list[i].move;
        if (!inCheck && movePromoted(m) == 0 && list[i].score < threshold) continue;
        if (!makeMove(m)) continue;
        ++legal;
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
