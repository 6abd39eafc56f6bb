// The middlegame king shield: the rearmost own pawn of each file of the king's wing.
#pragma once
#include "board/position.h"
#include "eval/bits.h"
#include "eval/pawn_masks.h"
#include "eval/piece_weights.h"

// Only the king's file decides: f- to h-file or a- to c-file take that wing's
// shield, the d- and e-file a flat penalty.
inline int kingShieldWhite(int king) {
    const int f = fileOf(king);
    if (f == 3 || f == 4) return SHIELD_CENTRE;
    const int first = (f >= 5) ? 5 : 0;
    const u64 own = pos.pawnBits[WHITE];
    int t = SHIELD_BASE;
    for (int file = first; file < first + 3; ++file)
        t += SHIELD_WHITE[lowestRankOrZero(own & FILE_MASK[file])];
    return t;
}

inline int kingShieldBlack(int king) {
    const int f = fileOf(king);
    if (f == 3 || f == 4) return SHIELD_CENTRE;
    const int first = (f >= 5) ? 5 : 0;
    const u64 own = pos.pawnBits[BLACK];
    int t = SHIELD_BASE;
    for (int file = first; file < first + 3; ++file)
        t += SHIELD_BLACK[highestRankOrZero(own & FILE_MASK[file])];
    return t;
}
