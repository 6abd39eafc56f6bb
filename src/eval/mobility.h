// Mobility terms of the middlegame evaluator: the squares a piece reaches,
// each weighted by MOBILITY_SQUARE, plus the piece's count table at the total.
// A slider reaches the empty squares of its rays and the first enemy piece on
// each (the king included); a knight every target that holds no own piece.
#pragma once
#include <bit>

#include "board/position.h"
#include "eval/mobility_tables.h"
#include "eval/piece_attacks.h"
#include "eval/square_tables.h"

// The square weights take only the values 0, 2 and 4: a square of weight 4 lies
// in both masks below, one of weight 2 in the first only.
struct MobilityMasks {
    u64 two;   // weight 2 or more
    u64 four;  // weight 4
};
constexpr MobilityMasks makeMobilityMasks() {
    MobilityMasks m{};
    for (int s = 0; s < 128; ++s) {
        if (!isValidSquare(s)) continue;
        if (MOBILITY_SQUARE[s] >= 2) m.two |= u64{1} << sq64(s);
        if (MOBILITY_SQUARE[s] >= 4) m.four |= u64{1} << sq64(s);
    }
    return m;
}
inline constexpr MobilityMasks MOBILITY_MASKS = makeMobilityMasks();
constexpr bool mobilityWeightsFitMasks() {
    for (int s = 0; s < 128; ++s) {
        if (!isValidSquare(s)) continue;
        const u64 b = u64{1} << sq64(s);
        const int w = ((MOBILITY_MASKS.two & b) ? 2 : 0) + ((MOBILITY_MASKS.four & b) ? 2 : 0);
        if (w != MOBILITY_SQUARE[s]) return false;
    }
    return true;
}
static_assert(mobilityWeightsFitMasks(), "mobility weights other than 0, 2 and 4 need another mask");

// The term of one piece that reaches the squares of `reached`.
template <int M>
[[gnu::always_inline]] inline int mobilityTerm(u64 reached, const i32 (&countTable)[M]) {
    return 2 * (std::popcount(reached & MOBILITY_MASKS.two) + std::popcount(reached & MOBILITY_MASKS.four)) +
           countTable[std::popcount(reached)];
}

[[gnu::always_inline]] inline u64 allOccupied() { return pos.occupied[WHITE] | pos.occupied[BLACK]; }

// The terms of single pieces, on 0x88 squares.
inline int queenMobility(int s, int colour) {
    const u64 occ = allOccupied();
    const int b = sq64(s);
    return mobilityTerm((rookAttacks(occ, b) | bishopAttacks(occ, b)) & ~pos.occupied[colour],
                        QUEEN_MOBILITY);
}
inline int rookMobility(int s, int colour) {
    return mobilityTerm(rookAttacks(allOccupied(), sq64(s)) & ~pos.occupied[colour], ROOK_MOBILITY);
}
inline int bishopMobility(int s, int colour) {
    return mobilityTerm(bishopAttacks(allOccupied(), sq64(s)) & ~pos.occupied[colour], BISHOP_MOBILITY);
}
inline int knightMobility(int s, int colour) {
    return mobilityTerm(knightAttacks(sq64(s)) & ~pos.occupied[colour], KNIGHT_MOBILITY);
}
