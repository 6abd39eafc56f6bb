// Whether the move just made checks the side now to move, from the two ways a
// move can give check: the moved piece attacks the king from its new square,
// or the square it left opens a line from one of the mover's sliders to the
// king. Castling, en passant and promotions (a second piece moved, a second
// square emptied, a new piece) take the full attack test.
#pragma once
#include "board/attack.h"
#include "board/castle_moves.h"
#include "board/move_word.h"
#include "board/position.h"

// The attack-table bits of a sliding piece kind (bishop, rook, queen).
inline constexpr int SLIDER_BITS[8] = {0, 0, 0, 4, 2, 6, 0, 0};

// Call after makeMove(move) succeeded. Learns pos.checkState, as
// sideToMoveInCheck() would, and returns it.
inline bool learnCheckAfterMove(Move move) {
    if (moveFlags(move) & (MF_CASTLE | MF_EN_PASSANT | MF_PROMOTION)) return learnCheckState();
    const int victim = pos.side;
    const int ks = kingSquare(victim);
    const int from = moveFrom(move);
    const int to = moveTo(move);
    const int kind = cell(to) & 7;
    const AttackEntry e = attackTable[ks][to];
    bool check;
    if (kind == PAWN)
        check = to == ks + PAWN_ATTACKER_OFFSET[victim][0] || to == ks + PAWN_ATTACKER_OFFSET[victim][1];
    else if (kind == KNIGHT)
        check = (e.bits & 8) && to + e.step == ks;
    else
        check = (e.bits & SLIDER_BITS[kind]) && rayReaches(to, e.step, ks);
    if (!check) {
        const int d = direction[ks][from];
        if (d != 0) {
            int t = ks + d;
            while (cell(t) == EMPTY) t += d;
            const int c = cell(t);
            check = (c >> 3) == (victim ^ 1) && (SLIDER_KIND[c] & LINE_KIND[d + 17]) != 0;
        }
    }
    pos.checkState = static_cast<i8>(check);
    return check;
}
