#include "search/pvs.h"

#include "board/attack.h"
#include "board/gives_check.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "eval/eval_cache.h"
#include "eval/evaluate.h"
#include "moves/legal_move.h"
#include "moves/movegen.h"
#include "search/extension.h"
#include "search/limits.h"
#include "search/margins.h"
#include "search/node_entry.h"
#include "search/ordering.h"
#include "search/quiescence.h"
#include "search/search_state.h"
#include "search/tablebase/search_probe.h"
#include "search/tt.h"

namespace {

// A pure pawn ending, or a side with nothing but its king: no null move there.
inline bool nullMoveUnsafe() {
    if (pos.pieceMaterialSum == 0 && pos.pawnCount != 0) return true;
    if (pos.pieceMaterial[WHITE] == 0 && pos.pawnMaterial[WHITE] == 0) return true;
    if (pos.pieceMaterial[BLACK] == 0 && pos.pawnMaterial[BLACK] == 0) return true;
    return false;
}

// The low four bits of an entry's flags hold its bound; the generation sits above them.
inline int boundOf(const TTEntry& e) { return e.flags & 15; }

// Step 2: the scores a node has without searching. A mate given on the next ply
// scores MATE_SCORE - 1 - ply, so when alpha is already above that nothing here
// can beat it. Below the root the hundredth half-move and any repetition of an
// earlier position (one is enough, game moves before the root count) are draws,
// except that a checkmate given with the hundredth half-move ends the game first.
// A line long enough to fill the per-ply tables is scored as it stands.
inline bool scoreWithoutSearch(int alpha, int ply, int& score) {
    if (alpha > MATE_SCORE - 1 - ply) {
        score = alpha;
        return true;
    }
    if (ply > 0) {
        if (pos.fifty >= FIFTY_MOVE_PLIES) {
            score = sideToMoveInCheck() && firstLegalMove() == 0 ? ply - MATE_SCORE : 0;
            return true;
        }
        if (repeatsEarlier()) {
            score = 0;
            return true;
        }
    }
    if (ply >= MAX_PLY - 1) {
        score = evaluate();
        return true;
    }
    return false;
}

// Step 4: the transposition table. An entry gives the move to try first whatever
// its depth. An upper bound below beta from at most a ply shallower says a null move
// would fail low here as well, so none is tried. An entry at least as deep as this
// node narrows the window, or decides the node (true, with its score).
inline bool probeTable(int& alpha, int& beta, int depth, int ply, bool& nullAllowed, Move& hashMove,
                       int& score) {
    const std::optional<TTEntry> e = ttFind();
    if (!e) return false;
    const int bound = boundOf(*e);
    const int stored = scoreFromTt(e->score, ply);
    if (bound == BOUND_UPPER && stored < beta && e->depth >= depth - NULL_MOVE_TT_DEPTH_SLACK)
        nullAllowed = false;
    hashMove = e->move;
    if (e->depth < depth) return false;
    if (bound == BOUND_UPPER) {
        if (stored <= alpha) {
            score = alpha;
            return true;
        }
        if (stored < beta) beta = stored;
    } else if (bound == BOUND_LOWER) {
        if (stored >= beta) {
            score = stored;
            return true;
        }
        if (stored > alpha) alpha = stored;
    } else {
        score = stored;
        return true;
    }
    return false;
}

// The move loop picks the next move ahead from this move on. Not from the first:
// most nodes that cut off do so with their first move, where the pick ahead is wasted.
constexpr int PICK_AHEAD_FROM = 1;

// Starts loading the table entry and the evaluation of the position after `move`.
[[gnu::always_inline]] inline void fetchChildEntries(Move move) {
    const u64 key = keyAfter(move);
    ttPrefetchKey(key);
    evalCachePrefetch(key);
}

// The hash key after the null move (makeNullMove's change of the key).
inline u64 nullMoveKey() {
    return pos.hashKey ^ zobristSide(pos.side) ^ zobristSide(pos.xside) ^ zobristEp(pos.epSquare);
}

// The depth a null-move search skips besides the null move's own ply.
inline int nullMoveReduction(int depth) {
    if (depth <= NULL_MOVE_DEEP_ABOVE) return NULL_MOVE_REDUCTION;
    const int material = pos.pieceMaterialSum - pos.pawnMaterial[WHITE] - pos.pawnMaterial[BLACK];
    return material > NULL_MOVE_DEEP_MATERIAL ? NULL_MOVE_DEEP_REDUCTION : NULL_MOVE_REDUCTION;
}

// Step 8: the null move. If passing the move still fails high, a real move would
// too. Never two in a row (the null-move search passes nullAllowed false), never in a
// position too shallow for the reduction or prone to zugzwang, and no verification
// search. True when it decides the node: it failed high (score is its result) or the
// search was stopped (score 0). A null move that gets mated reveals a mate threat.
inline bool nullMoveDecides(int beta, int depth, int& score, bool& mateThreat) {
    const int r = nullMoveReduction(depth);
    if (depth <= r || nullMoveUnsafe()) return false;
    NullUndo undo;
    makeNullMove(undo);
    const int s = -searchNode(-beta, -beta + 1, depth - r - ONE_PLY, false, false);
    unmakeNullMove(undo);
    if (ss.stop) {
        score = 0;
        return true;
    }
    if (s >= beta) {
        score = s;
        return true;
    }
    if (s < -MATE_BOUND) mateThreat = true;
    return false;
}

// Step 9: internal iterative deepening. A PV node with no move to try first finds
// one with a shallower search of its own: the move that search leaves at the head
// of this ply's line. When that search fails low its line says nothing, so it is
// repeated with alpha open. The caller tests the stop flag afterwards.
inline Move iterativeDeepeningMove(int alpha, int beta, int depth, int ply) {
    const int s = searchNode(alpha, beta, depth - IID_REDUCTION, true, false);
    if (ss.stop) return 0;
    if (s <= alpha) {
        searchNode(-INFINITE_SCORE, beta, depth - IID_REDUCTION, true, false);
        if (ss.stop) return 0;
    }
    return ss.pv[ply][ply];
}

// Material margins say nothing about a window among mate scores or tablebase
// wins: there the margin test always passes and would prune the winning moves
// themselves.
inline bool isMateWindow(int alpha, int beta) {
    return alpha <= -TB_WIN_BOUND || alpha >= TB_WIN_BOUND || beta <= -TB_WIN_BOUND || beta >= TB_WIN_BOUND;
}

// The futility margin of a node this near the horizon; 0 for other depths (such as
// the odd ones that half-ply extensions create).
inline int futilityMargin(int depth) {
    if (depth == EXTENDED_FUTILITY_DEPTH) return EXTENDED_FUTILITY_MARGIN;
    if (depth == FUTILITY_DEPTH) return FUTILITY_MARGIN;
    return 0;
}

struct Futility {
    bool on;
    int base;  // material balance plus margin: a pruned move's gain cannot lift it above alpha
};

// Step 10: razoring and futility, for a quiet zero-window node near the horizon.
// Three plies out, a side too far behind alpha on material is searched as if two
// plies were left (the caller's depth changes: it is the depth searched and stored
// from here on). At two plies and at one, a side behind alpha by more than the
// margin gets futility pruning in the move loop.
inline Futility razorAndFutility(int alpha, int& depth) {
    const int m = materialBalance(pos.side);
    if (depth == RAZOR_DEPTH && alpha >= m + RAZOR_MARGIN &&
        pos.pieceCount[pos.xside] >= RAZOR_MIN_OPPONENT_PIECES)
        depth = RAZOR_TO_DEPTH;
    const int margin = futilityMargin(depth);
    if (margin != 0 && alpha >= m + margin) return {true, m + margin};
    return {false, 0};
}

}  // namespace

int searchLaterMove(Move move, MoveClass mc, int checkExt, int alpha, int beta, int depth, bool late) {
    const int childDepth = depth + checkExt + mc.ext - ONE_PLY;
    if (late && depth > LMR_ABOVE_DEPTH && mc.quiet && checkExt == 0 && mc.ext == 0) {
        // A move isReducible refuses (a capture or promotion, a killer of the next ply,
        // any move of a zugzwang-prone ending) counts as having beaten the reduced
        // search and goes straight to the full-depth one.
        int s = isReducible(move) ? -searchNode(-alpha - 1, -alpha, childDepth - LMR_REDUCTION, true, false)
                                  : alpha + 1;
        if (s > alpha) s = -searchNode(-alpha - 1, -alpha, childDepth, true, false);
        if (s > alpha && s < beta) s = -searchNode(-beta, -alpha, childDepth, true, false);
        return s;
    }
    int s = -searchNode(-alpha - 1, -alpha, childDepth, true, false);
    if (s > alpha && s < beta) s = -searchNode(-beta, -alpha, childDepth, true, false);
    return s;
}

int searchNode(int alpha, int beta, int depth, bool nullAllowed, bool followPv) {
    const int ply = pos.ply;
    // 1. Set before any early return, so a parent never copies a stale line from this row.
    ss.pvLength[ply] = ply;
    if (ply > ss.selDepth) ss.selDepth = ply;
    const bool pvNode = beta - alpha > 1;  // taken from the window before the table narrows it

    // 2. Mate distance, draws and the end of the per-ply tables.
    int early;
    if (scoreWithoutSearch(alpha, ply, early)) return early;

    // 3. A checkpoint (the clock, the input) now and then, or at once when asked; a node limit is watched
    // always, and a search at its limit enters no node more.
    if (!enterNode()) return 0;

    // 4. The transposition table: the move to try first, a narrower window, or the score.
    // The null move's table entry is fetched meanwhile, where one may be tried.
    if (nullAllowed && depth > NULL_MOVE_REDUCTION) ttPrefetchKey(nullMoveKey());
    Move hashMove = 0;
    if (probeTable(alpha, beta, depth, ply, nullAllowed, hashMove, early)) return early;
    // The move from the table is most often searched first: its child's entries are
    // fetched now, while the null move, the generation and the ordering run. An entry
    // can keep the move of an earlier position in its place (a store without a move
    // leaves it), so the move may not be playable here: its squares are squares of
    // the board, but its origin may be empty, and then there is nothing to fetch.
    if (hashMove != 0 && depth >= ONE_PLY && cell(moveFrom(hashMove)) != EMPTY) fetchChildEntries(hashMove);

    // 5. Less than a ply left (or more than the table can store): resolve the captures.
    if (depth < ONE_PLY || depth >= STORABLE_DEPTH_LIMIT) return quiescence(alpha, beta, followPv);

    // 5b. A position of the tablebases after a capture or pawn move: its result,
    // when it decides the node; in a PV node a bound on what the search may return.
    int tbCeiling = INFINITE_SCORE;
    if (tablebaseDecides(alpha, beta, depth, ply, pvNode, tbCeiling, early)) return early;

    // 6. A full node from here on; only these count as nodes.
    ++ss.nodes;
    const bool inCheck = sideToMoveInCheck();
    ScoredMove list[MAX_MOVES];
    int n;
    int g = 0;  // check extension of every move of this node
    bool mateThreat = false;
    if (inCheck) {
        // 7. In check: only the evasions, searched deeper, the more so for a single reply.
        n = generateEvasions(list);
        g = n == 1 ? SINGLE_REPLY_EXTENSION : CHECK_EXTENSION;
    } else {
        // 8. The null move; a mate threat it shows keeps this node's moves from
        // futility pruning and late-move reductions.
        if (nullAllowed && nullMoveDecides(beta, depth, early, mateThreat)) return early;
        n = generateMoves(list);
    }

    // 9. The move to try first: on the leftmost path the previous iteration's line;
    // a PV node that still has none finds one by internal iterative deepening.
    if (followPv && ss.pv[0][ply] != 0) hashMove = ss.pv[0][ply];
    if (hashMove == 0 && pvNode && depth >= IID_MIN_DEPTH) {
        hashMove = iterativeDeepeningMove(alpha, beta, depth, ply);
        if (ss.stop) return 0;
    }

    // 10. Razoring and futility pruning (not in PV nodes, in check, under a mate
    // threat, or in a window among mate scores).
    Futility futility{false, 0};
    if (!pvNode && !inCheck && !mateThreat && !isMateWindow(alpha, beta))
        futility = razorAndFutility(alpha, depth);

    // 11. Order: the hash move first, then captures, killers and history.
    const int firstPick = scoreMoves(list, n, hashMove);

    // 12. The move loop. tried counts legal moves, pruned ones included; searched
    // only those actually searched.
    int tried = 0;
    int searched = 0;
    int bound = BOUND_UPPER;
    Move best = hashMove;
    // The scoring found the first pick. From the second move on, the move after the
    // one about to be searched is picked ahead (picking it again would find it in
    // place) and its child's entries are fetched while this one's subtree is searched.
    takeFirstPick(list, n, firstPick);
    int pickedAhead = 0;
    for (int i = 0; i < n; ++i) {
        if (i != pickedAhead) pickNextMove(list, n, i);
        const Move mv = list[i].move;
        // The child's table entry and evaluation are fetched while the move is made.
        fetchChildEntries(mv);
        if (i >= PICK_AHEAD_FROM && i + 1 < n) {
            pickNextMove(list, n, i + 1);
            pickedAhead = i + 1;
            fetchChildEntries(list[i + 1].move);
        }
        if (!makeMove(mv)) continue;
        const MoveClass mc = classifyMove(mv, learnCheckAfterMove(mv));

        // 12a. Futility pruning: a quiet, unextended move that cannot lift the
        // material balance over alpha (the hash move and captures included).
        if (futility.on && mc.quiet && mc.ext == 0 && moveGain(mv) + futility.base <= alpha) {
            unmakeMove();
            ++tried;
            continue;
        }

        // 12b. The first move gets the full window and follows the PV; the others
        // a null window. Below the root, reductions start with the sixth legal move,
        // and none are made under a mate threat, where the quiet move that parries it
        // may come late in the order.
        int s;
        if (tried == 0)
            s = -searchNode(-beta, -alpha, depth + g + mc.ext - ONE_PLY, true, followPv);
        else
            s = searchLaterMove(mv, mc, g, alpha, beta, depth,
                                tried + 1 >= LMR_FIRST_NODE_MOVE && !mateThreat);
        unmakeMove();
        // 12c. A stopped search unwinds at once; its scores mean nothing.
        if (ss.stop) return 0;
        ++tried;
        ++searched;

        // 12d. A new best move: record its line; at beta, a cut-off that the killers
        // and the table remember; below beta, history credit and an exact bound.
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

    // 13. No legal move: mate or stalemate. Every move pruned: the captures decide,
    // and nothing is stored. Otherwise alpha is stored, exact if a move raised it.
    if (tried == 0) return inCheck ? ply - MATE_SCORE : 0;
    if (searched == 0) return quiescence(alpha, beta, false);
    if (alpha > tbCeiling) alpha = tbCeiling;
    ttStore(depth, scoreToTt(alpha, ply), bound, best);
    return alpha;
}
