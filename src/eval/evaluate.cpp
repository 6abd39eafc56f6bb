#include "eval/evaluate.h"

#include <bit>

#include "board/position.h"
#include "eval/bits.h"
#include "eval/development.h"
#include "eval/endgame_terms.h"
#include "eval/king_shield.h"
#include "eval/mobility.h"
#include "eval/pawn_hash.h"
#include "eval/pawn_weights.h"
#include "eval/pawns.h"
#include "eval/piece_terms.h"
#include "eval/side_view.h"
#include "eval/square_tables.h"
#include "eval/square_values.h"

namespace {

// The two evaluators share one frame and differ in a few terms: the middlegame
// scores mobility, the king shield and development; the endgame drops those for
// the race terms of passed pawns, a king that comes to the centre, trading down
// when ahead and the mating guide.
enum class Phase { Middlegame, Endgame };

// Everything side C earns apart from its material and its pawn structure, from
// C's own view (a bonus for black is a positive number here).
template <int C, Phase P>
[[gnu::always_inline]] inline int sideTerms(int ownKing, int enemyKing) {
    constexpr bool middlegame = P == Phase::Middlegame;
    const auto squareValue = [](int kind, int s) { return PIECE_SQUARE_VALUES[pieceCode(C, kind)][s]; };
    int t = 0;

    // Pawns: their square values, and passed pawns a flat bonus in the
    // middlegame, a bonus by rank, support and king distance in the endgame.
    if constexpr (middlegame) {
        // Both on the pawn bitboard, by whole ranks and all passed pawns at once.
        t += pawnSquareSum(C == WHITE ? pos.pawnBits[C] : mirrorRanks(pos.pawnBits[C]));
        t += PASSED_PAWN_MIDDLEGAME * std::popcount(passedPawnBits<C>());
    } else {
        forEachPiece(pieceCode(C, PAWN), [&](int s) {
            t += PAWN_PST_EG[C][s];
            if (isPassed(C, s)) t += passedPawnEndgame<C>(s);
        });
    }

    // Pieces: the square value, the piece's own terms, and in the middlegame
    // the squares it reaches.
    const u64 occupied = allOccupied();
    const u64 free = ~pos.occupied[C];
    forEachPiece(pieceCode(C, QUEEN), [&](int s) {
        t += squareValue(QUEEN, s) + queenSeventh<C>(s, enemyKing);
        if constexpr (middlegame)
            t += mobilityTerm((rookAttacksFrom(occupied, s) | bishopAttacksFrom(occupied, s)) & free,
                              QUEEN_MOBILITY);
    });
    const int kingFileBit = backRankKingFile<C>(ownKing);
    forEachPiece(pieceCode(C, ROOK), [&](int s) {
        t += squareValue(ROOK, s) + rookFileTerm<C>(s) + trappedRookTerm<C>(s, kingFileBit);
        if constexpr (middlegame) t += mobilityTerm(rookAttacksFrom(occupied, s) & free, ROOK_MOBILITY);
    });
    forEachPiece(pieceCode(C, BISHOP), [&](int s) {
        t += squareValue(BISHOP, s) + bishopTerm<C>(s);
        if constexpr (middlegame) t += mobilityTerm(bishopAttacksFrom(occupied, s) & free, BISHOP_MOBILITY);
    });
    forEachPiece(pieceCode(C, KNIGHT), [&](int s) {
        t += squareValue(KNIGHT, s) + knightOutpost<C>(s);
        if constexpr (middlegame) t += mobilityTerm(knightAttacksFrom(s) & free, KNIGHT_MOBILITY);
    });

    t += pairAndPawnAdjust(C);

    if constexpr (middlegame) {
        // The king stays at home behind its pawns; the pieces come out first.
        t += squareValue(KING, ownKing) + kingShield<C>(ownKing);
        if (pos.pieceMaterialSum >= DEVELOPMENT_MATERIAL) t += development(C);
    } else {
        // The king joins the game; the side ahead trades, and drives a bare king
        // to the mating corner.
        t += KING_PST_EG[ownKing] - tradeDownPenalty(C) + kbnMatingGuide<C>(enemyKing);
    }
    return t;
}

// Each side's terms in its own accumulator, then material, signed for the side to move.
template <Phase P>
[[gnu::always_inline]] inline int evaluateFrame() {
    // A draw is 0 from either side, with nothing else to add.
    if constexpr (P == Phase::Endgame) {
        if (isPawnlessDraw()) return 0;
    }
    // The pawn-hash entry is often not in the processor's caches: it is asked
    // for first and read last.
    pawnHashPrefetch();
    const int whiteKing = kingSquare(WHITE);
    const int blackKing = kingSquare(BLACK);
    const int whiteTerms = sideTerms<WHITE, P>(whiteKing, blackKing);
    const int blackTerms = sideTerms<BLACK, P>(blackKing, whiteKing);
    const PawnScores structure = pawnStructureScores();
    const int w = structure.white + whiteTerms;
    const int b = structure.black + blackTerms;
    const int total = (pos.pawnMaterial[WHITE] + pos.pieceMaterial[WHITE] + w) -
                      (pos.pawnMaterial[BLACK] + pos.pieceMaterial[BLACK] + b);
    return pos.side == WHITE ? total : -total;
}

}  // namespace

// Compiled twice, with and without the processor's population count (the
// mobility terms count squares), and chosen once at start-up by what the
// processor has.
__attribute__((target_clones("popcnt", "default"))) int evaluateMiddlegame() {
    return evaluateFrame<Phase::Middlegame>();
}
int evaluateEndgame() { return evaluateFrame<Phase::Endgame>(); }

int evaluate() { return pos.pieceMaterialSum <= ENDGAME_MATERIAL ? evaluateEndgame() : evaluateMiddlegame(); }

int materialBalance(int colour) {
    const int other = colour ^ 1;
    return pos.pieceMaterial[colour] + pos.pawnMaterial[colour] - pos.pieceMaterial[other] -
           pos.pawnMaterial[other];
}
