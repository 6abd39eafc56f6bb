// Counting the last ply of perft without playing each move.
#include "moves/perft_leaf.h"

#include "board/attack.h"
#include "board/makemove.h"
#include "board/position.h"

namespace {

inline u64 bit(int sq) { return u64{1} << sq64(sq); }

constexpr u32 MF_SPECIAL = MF_CASTLE | MF_PROMOTION | MF_EN_PASSANT;

u64 countByMaking(const ScoredMove* list, int count) {
    u64 n = 0;
    for (int i = 0; i < count; ++i) {
        if (!makeMove(list[i].move)) continue;
        ++n;
        unmakeMove();
    }
    return n;
}

// The pieces of colour s that stand alone between their king on ks and an
// enemy slider on the same line, as a bitboard (bit sq64 of each square).
u64 pinnedPieces(int ks, int s) {
    const int enemy = s ^ 1;
    u64 pinned = 0;
    static constexpr int SLIDERS[3][2] = {{QUEEN, 6}, {ROOK, 2}, {BISHOP, 4}};
    const AttackEntry* row = attackTable[ks];
    for (const auto& [kind, mask] : SLIDERS) {
        for (int q = listFirst(enemy * 8 + kind); q < 120; q = nodeNext(q)) {
            const AttackEntry e = row[q];
            if (!(e.bits & mask)) continue;
            const int d = -e.step;  // from the king towards the slider
            int t = ks + d;
            while (cell(t) == EMPTY) t += d;
            if ((cell(t) >> 3) != s) continue;
            const int blocker = t;
            t += d;
            while (cell(t) == EMPTY) t += d;
            if (t == q) pinned |= bit(blocker);
        }
    }
    return pinned;
}

}  // namespace

u64 countLegalLeaves(const ScoredMove* list, int count, bool inCheck) {
    // makeMove refuses every move once the undo stack is full: leave that to it.
    if (inCheck || pos.histCount >= HISTORY_SIZE) return countByMaking(list, count);
    const int s = pos.side;
    const int enemy = s ^ 1;
    const int ks = kingSquare(s);
    const u64 pinned = pinnedPieces(ks, s);
    u64 n = 0;
    for (int i = 0; i < count; ++i) {
        const u32 m = list[i].move;
        const int flags = moveFlags(m);
        if (flags & MF_SPECIAL) {
            if (makeMove(m)) {
                ++n;
                unmakeMove();
            }
            continue;
        }
        const int from = moveFrom(m);
        const int to = moveTo(m);
        if (flags & MF_CAPTURE) {
            // make takes the piece off its list, unmake inserts it at the front.
            const int code = cell(to);
            listRemove(to);
            listInsert(code, to);
        }
        // Not in check: a king move is legal when its square is not attacked (no
        // ray through the king's square reaches it, or the king would be in
        // check), any other move when its piece is not pinned or stays on the
        // line of its pin.
        if (from == ks)
            n += !squareAttacked(to, enemy);
        else if (pinned & bit(from))
            n += direction[ks][to] == direction[ks][from];
        else
            ++n;
    }
    return n;
}
