// makeMove's verdict without playing the move. Out of check, a move other than
// a king move or an en-passant capture empties one square and fills another;
// it leaves the king attacked only when it takes a pinned piece off its line.
// So the pinned pieces are found once for the whole list, and each move then
// costs a few table lookups.
#include "board/accept.h"

#include "board/attack.h"
#include "board/castle_moves.h"
#include "board/makemove.h"
#include "board/position.h"

namespace {

inline u64 bit64(int sq) { return u64{1} << sq64(sq); }

bool acceptedWhenPlayed(u32 m) {
    if (!makeMove(m)) return false;
    unmakeMove();
    return true;
}

// The pieces of colour s that alone stand between their king on ks and an
// enemy slider moving along that line, as bits by sq64.
inline u64 pinnedPieces(int s, int ks) {
    const u8* const board = pos.board + BOARD_OFFSET;
    const int enemy = (s ^ 1) * 8;
    const AttackEntry* lines = attackTable[ks];
    u64 pinned = 0;
    for (int kind = QUEEN; kind >= BISHOP; --kind) {
        const int mask = kind == QUEEN ? 6 : ATTACK_BIT[kind];
        for (int q = pos.links[listHead(enemy + kind)][LINK_NEXT]; q < 120; q = pos.links[q][LINK_NEXT]) {
            const AttackEntry e = lines[q];
            if (!(e.bits & mask)) continue;
            // Walk from the slider towards the king: one own piece, then only empty squares.
            int t = q + e.step;
            while (board[t] == EMPTY) t += e.step;
            if (t == ks || (board[t] >> 3) != s) continue;
            const int shield = t;
            for (t += e.step; board[t] == EMPTY; t += e.step) {
            }
            if (t == ks) pinned |= bit64(shield);
        }
    }
    return pinned;
}

// The verdict out of check, with the list order trace that make and unmake leave.
inline bool acceptedOutOfCheck(u32 m, int ks, int s, u64 pinned) {
    const int flags = moveFlags(m);
    if (flags & MF_CASTLE) {
        // make's tests before the move decide: once king and rook have moved,
        // the king's square is attacked exactly when it was before (the rook
        // now shields it from the side the king came from, and beyond the
        // rook's corner there is no board).
        const CastleMove& c = CASTLE_MOVES[flags & 15];
        return !isAttacked(c.cross1, s ^ 1) && !isAttacked(c.cross2, s ^ 1);
    }
    if (flags & MF_EN_PASSANT) return acceptedWhenPlayed(m);  // two squares emptied: rare, played
    const int from = moveFrom(m);
    const int to = moveTo(m);
    u8* const board = pos.board + BOARD_OFFSET;
    const u8 p = board[from];
    if (flags & MF_CAPTURE) {
        listRemove(to);
        listInsert(board[to], to);
    }
    if (flags & MF_PROMOTION) {
        listRemove(from);
        listInsert(p, from);
    }
    if (from == ks) {
        // The king lifted off its square, as in make's full test on `to` (a
        // piece captured on `to` neither attacks nor shields that square).
        board[from] = EMPTY;
        const bool attacked = squareAttacked(to, s ^ 1);
        board[from] = p;
        return !attacked;
    }
    // A pinned piece may only move along its line (it can't pass the pinner).
    return !(pinned & bit64(from)) || direction[ks][to] == direction[ks][from];
}

template <bool KEEP>
int accepted(const ScoredMove* list, int count, ScoredMove* out) {
    if (count == 0 || pos.histCount >= HISTORY_SIZE) return 0;
    int n = 0;
    if (sideToMoveInCheck()) {
        for (int i = 0; i < count; ++i)
            if (acceptedWhenPlayed(list[i].move)) {
                if (KEEP) out[n] = list[i];
                ++n;
            }
        return n;
    }
    const int s = pos.side;
    const int ks = kingSquare(s);
    const u64 pinned = pinnedPieces(s, ks);
    for (int i = 0; i < count; ++i) {
        const u32 m = list[i].move;
        const int from = moveFrom(m);
        // A quiet move of a piece that is neither king nor pinned: accepted, no trace.
        const bool plain = (m & 0xF00000) == 0 && from != ks && !(pinned & bit64(from));
        if (plain || acceptedOutOfCheck(m, ks, s, pinned)) {
            if (KEEP) out[n] = list[i];
            ++n;
        }
    }
    return n;
}

}  // namespace

bool wouldMakeMove(u32 m) {
    const ScoredMove one{m, 0};
    return accepted<false>(&one, 1, nullptr) == 1;
}

int countAcceptedMoves(const ScoredMove* list, int count) { return accepted<false>(list, count, nullptr); }

int keepAcceptedMoves(const ScoredMove* list, int count, ScoredMove* out) {
    return accepted<true>(list, count, out);
}
