// The middlegame king shield: the rearmost own pawn of each file of the king's wing.
#pragma once
#include <array>

#include "board/position.h"
#include "eval/bits.h"
#include "eval/pawn_masks.h"
#include "eval/piece_weights.h"

// A king on the wing (a- to c-file or f- to h-file) wants its own pawns still
// at home in front of it; the shield tables read the rank of the rearmost own
// pawn on each of the wing's three files (lowest for white, highest for black,
// 0 for a file without one). Only the king's file decides: the d- and e-file
// take a flat penalty, as the king there has no wing to hide on.
//
// Black's shield is white's on the mirrored board. A file's value then depends
// only on its own pawns on the first four ranks (a file whose rearmost pawn
// stands further up is worth what an empty file is), so the wing's value is
// read from one table by those twelve cells.
constexpr bool shieldFitsFourRanks() {
    for (int r = 4; r < 8; ++r)
        if (SHIELD_WHITE[r] != SHIELD_WHITE[0]) return false;
    for (int r = 0; r < 8; ++r)
        if (SHIELD_BLACK[r] != (r == 0 ? SHIELD_WHITE[0] : SHIELD_WHITE[7 - r])) return false;
    return true;
}
static_assert(shieldFitsFourRanks(), "the shield tables need more than the first four ranks");

// [the wing's cells: bits 3 * rank + file within the wing, ranks 0 to 3] -> the shield.
using WingShields = std::array<i8, 4096>;
constexpr WingShields makeWingShields() {
    WingShields t{};
    for (int cells = 0; cells < 4096; ++cells) {
        int shield = SHIELD_BASE;
        for (int file = 0; file < 3; ++file) {
            int rearmost = 0;  // no pawn on the first four ranks reads like an empty file
            for (int rank = 3; rank >= 0; --rank)
                if (cells & (1 << (3 * rank + file))) rearmost = rank;
            shield += SHIELD_WHITE[rearmost];
        }
        t[cells] = static_cast<i8>(shield);
    }
    return t;
}
inline constexpr WingShields WING_SHIELDS = makeWingShields();

template <int C>
inline int kingShield(int king) {
    const int f = fileOf(king);
    if (f == 3 || f == 4) return SHIELD_CENTRE;
    const u64 own = (C == WHITE ? pos.pawnBits[C] : mirrorRanks(pos.pawnBits[C])) >> (f >= 5 ? 5 : 0);
    const u64 cells =
        (own & 7) | ((own >> 5) & (7 << 3)) | ((own >> 10) & (7 << 6)) | ((own >> 15) & (7 << 9));
    return WING_SHIELDS[cells];
}
