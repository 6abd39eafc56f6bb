// The middlegame king shield: the rearmost own pawn of each file of the king's wing.
#pragma once
#include "board/position.h"
#include "eval/bits.h"
#include "eval/pawn_masks.h"
#include "eval/piece_weights.h"

// A king on the wing (a- to c-file or f- to h-file) wants its own pawns still
// at home in front of it; the shield tables read the rank of the rearmost own
// pawn on each of the wing's three files (lowest for white, highest for black,
// 0 for a file without one). Only the king's file decides: the d- and e-file
// take a flat penalty, as the king there has no wing to hide on.
template <int C>
inline int kingShield(int king) {
    const int f = fileOf(king);
    if (f == 3 || f == 4) return SHIELD_CENTRE;
    const int first = (f >= 5) ? 5 : 0;
    const u64 own = pos.pawnBits[C];
    int t = SHIELD_BASE;
    for (int file = first; file < first + 3; ++file) {
        const u64 pawns = own & FILE_MASK[file];
        t += C == WHITE ? SHIELD_WHITE[lowestRankOrZero(pawns)] : SHIELD_BLACK[highestRankOrZero(pawns)];
    }
    return t;
}
