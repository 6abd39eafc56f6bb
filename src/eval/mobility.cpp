/*
 * Computes white's mobility less black's over the whole board, whichever side is to move. The
 * occupancy is read once and shared by both sides, as sliders are blocked by pieces of either
 * colour.
 */
#include "eval/mobility.h"

#include "eval/side_view.h"

namespace {

// Inlined by force so that the population counts are compiled within each clone of mobilityBalance
// and use that clone's instructions.
template <int C>
[[gnu::always_inline]] inline int sideMobility(u64 occ) {
    const u64 free = ~pos.occupied[C];
    int t = 0;
    forEachPiece(pieceCode(C, QUEEN), [&](int s) {
        const int b = sq64(s);
        t += mobilityTerm((rookAttacks(occ, b) | bishopAttacks(occ, b)) & free, QUEEN_MOBILITY);
    });
    forEachPiece(pieceCode(C, ROOK),
                 [&](int s) { t += mobilityTerm(rookAttacks(occ, sq64(s)) & free, ROOK_MOBILITY); });
    forEachPiece(pieceCode(C, BISHOP),
                 [&](int s) { t += mobilityTerm(bishopAttacks(occ, sq64(s)) & free, BISHOP_MOBILITY); });
    forEachPiece(pieceCode(C, KNIGHT),
                 [&](int s) { t += mobilityTerm(knightAttacks(sq64(s)) & free, KNIGHT_MOBILITY); });
    return t;
}

}  // namespace

__attribute__((target_clones("popcnt", "default"))) int mobilityBalance() {
    const u64 occ = allOccupied();
    return sideMobility<WHITE>(occ) - sideMobility<BLACK>(occ);
}
