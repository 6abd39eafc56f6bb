#include "search/pvs.h"

#include "board/attack.h"
#include "board/makemove.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "moves/legal_move.h"
#include "moves/movegen.h"
#include "search/clock.h"
#include "search/extension.h"
#include "search/ordering.h"
#include "search/quiescence.h"
#include "search/search_state.h"
#include "search/tt.h"

namespace {

// A pure pawn ending, or a side with nothing but its king: no null move there.
inline bool nullMoveUnsafe() {
    if (pos.pieceMaterialSum == 0 && pos.pawnCount != 0) return true;
    if (pos.pieceMaterial[WHITE] == 0 && pos.pawnMaterial[WHITE] == 0) return true;
    if (pos.pieceMaterial[BLACK] == 0 && pos.pawnMaterial[BLACK] == 0) return true;
    return false;
}

inline bool isRepetition() {
    const u64 key = pos.hashKey;
    for (int i = pos.histCount - 1; i >= 0; --i)
        if (pos.history[i].hashKey == key) return true;
    return false;
}

}  // namespace

int searchNode(int alpha, int beta, int depth, bool nullAllowed, bool followPv) {
    const int ply = pos.ply;
    // Set before any early return, so a parent never copies a stale line from this row.
    ss.pvLength[ply] = ply;
    const bool pvNode = beta - alpha > 1;

    if (alpha > MATE_SCORE - 1 - ply) return alpha;
    if (ply > 0) {
        // The hundredth half-move draws, unless it was a mate: that ends the game first.
        if (pos.fifty >= 100) return sideToMoveInCheck() && firstLegalMove() == 0 ? ply - MATE_SCORE : 0;
        if (isRepetition()) return 0;
    }
    // The per-ply tables end here; a line this long is scored as it stands.
    if (ply >= MAX_PLY - 1) return evaluate();

    if (ss.nodes % 8192 == 0) pollInput();

    u32 hashMove = 0;
    if (const TTEntry* e = ttFind()) {
        const int bound = e->flags & 15;
        const int score = scoreFromTt(e->score, ply);
        if (bound == BOUND_UPPER && score < beta && e->depth >= depth - 4) nullAllowed = false;
        hashMove = e->move;
        if (e->depth >= depth) {
            if (bound == BOUND_UPPER) {
                if (score <= alpha) return alpha;
                if (score < beta) beta = score;
            } else if (bound == BOUND_LOWER) {
                if (score >= beta) return score;
                if (score > alpha) alpha = score;
            } else {
                return score;
            }
        }
    }

    if (depth < 4 || depth >= 255) return quiescence(alpha, beta, followPv);

    ++ss.nodes;
    const bool inCheck = sideToMoveInCheck();
    ScoredMove list[MAX_MOVES];
    int n;
    int g = 0;
    bool mateThreat = false;
    if (inCheck) {
        n = generateEvasions(list);
        g = n == 1 ? 8 : 4;
    } else {
        if (nullAllowed) {
            int r = 8;
            if (depth > 24)
                r = pos.pieceMaterialSum - pos.pawnMaterial[WHITE] - pos.pawnMaterial[BLACK] > 2000 ? 12 : 8;
            if (depth > r && !nullMoveUnsafe()) {
                NullUndo undo;
                makeNullMove(undo);
                const int s = -searchNode(-beta, -beta + 1, depth - r - 4, false, false);
                unmakeNullMove(undo);
                if (ss.stop) return 0;
                if (s >= beta) return s;
                if (s < -MATE_BOUND) mateThreat = true;
            }
        }
        n = generateMoves(list);
    }

    if (followPv && ss.pv[0][ply] != 0) hashMove = ss.pv[0][ply];

    if (hashMove == 0 && pvNode && depth >= 12) {
        const int s = searchNode(alpha, beta, depth - 8, true, false);
        if (ss.stop) return 0;
        if (s <= alpha) {
            searchNode(-INFINITE_SCORE, beta, depth - 8, true, false);
            if (ss.stop) return 0;
        }
        hashMove = ss.pv[ply][ply];
    }

    // Material margins say nothing about a window among mate scores: there the
    // margin test always passes and would prune the mating moves themselves.
    const bool mateWindow =
        alpha <= -MATE_BOUND || alpha >= MATE_BOUND || beta <= -MATE_BOUND || beta >= MATE_BOUND;
    bool futility = false;
    int futilityBase = 0;
    if (!pvNode && !inCheck && !mateThreat && !mateWindow) {
        const int m = materialBalance(pos.side);
        if (depth == 12 && alpha >= m + 950 && pos.pieceCount[pos.xside] > 3) depth = 8;
        if (depth == 8 && alpha >= m + 700) {
            futility = true;
            futilityBase = m + 700;
        } else if (depth == 4 && alpha >= m + 421) {
            futility = true;
            futilityBase = m + 421;
        }
    }

    scoreMoves(list, n, hashMove);

    int tried = 0;
    int searched = 0;
    int bound = BOUND_UPPER;
    u32 best = hashMove;
    for (int i = 0; i < n; ++i) {
        pickNextMove(list, n, i);
        const u32 mv = list[i].move;
        if (!makeMove(mv)) continue;
        ttPrefetch();
        const MoveClass mc = classifyMove(mv, sideToMoveInCheck());

        if (futility && mc.quiet && mc.ext == 0 && moveGain(mv) + futilityBase <= alpha) {
            unmakeMove();
            ++tried;
            continue;
        }

        const int childDepth = depth + g + mc.ext - 4;
        int s;
        if (tried == 0) {
            s = -searchNode(-beta, -alpha, childDepth, true, followPv);
        } else if (tried > 4 && depth > 8 && mc.quiet && g == 0 && mc.ext == 0 && !mateThreat) {
            s = isReducible(mv) ? -searchNode(-alpha - 1, -alpha, depth - 8, true, false) : alpha + 1;
            if (s > alpha) s = -searchNode(-alpha - 1, -alpha, depth - 4, true, false);
            if (s > alpha && s < beta) s = -searchNode(-beta, -alpha, depth - 4, true, false);
        } else {
            s = -searchNode(-alpha - 1, -alpha, childDepth, true, false);
            if (s > alpha && s < beta) s = -searchNode(-beta, -alpha, childDepth, true, false);
        }
        unmakeMove();
        if (ss.stop) return 0;
        ++tried;
        ++searched;

        if (s > alpha) {
            updatePv(mv);
            if (s >= beta) {
                recordKiller(mv);
                ttStore(depth, scoreToTt(s, ply), BOUND_LOWER, mv);
                return s;
            }
            addHistory(mv, depth);
            bound = BOUND_EXACT;
            alpha = s;
            best = mv;
        }
    }

    if (tried == 0) return inCheck ? ply - MATE_SCORE : 0;
    if (searched == 0) return quiescence(alpha, beta, false);
    ttStore(depth, scoreToTt(alpha, ply), bound, best);
    return alpha;
}
