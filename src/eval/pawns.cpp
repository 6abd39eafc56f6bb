#include "eval/pawns.h"

#include <bit>

#include "board/attack.h"
#include "eval/bits.h"
#include "eval/pawn_weights.h"
#include "eval/side_view.h"

namespace {
constexpr u64 FILE_A = FILE_A_BITS;
constexpr u64 FILE_H = FILE_A_BITS << 7;
constexpr u64 RANK_7 = 0xFFULL << 48;

// Squares strictly in front of a pawn of `pawns` (towards rank 8), on its file.
constexpr u64 squaresInFront(u64 pawns) {
    u64 x = pawns << 8;
    x |= x << 8;
    x |= x << 16;
    x |= x << 32;
    return x;
}
// Every square of the files that hold a pawn of `pawns`.
constexpr u64 filesOf(u64 pawns) {
    u64 x = pawns | squaresInFront(pawns);
    x |= x >> 8;
    x |= x >> 16;
    x |= x >> 32;
    return x;
}
// The same square one file to the right or left; nothing beyond the edge.
constexpr u64 fromLeftFile(u64 squares) { return (squares & ~FILE_H) << 1; }
constexpr u64 fromRightFile(u64 squares) { return (squares & ~FILE_A) >> 1; }

// The sum of table[rank] over the squares of a set, for a table that is 0 on
// ranks 1 and 8 and symmetric: table[1] on ranks 2 to 7, plus a step on ranks
// 3 to 6 and another on ranks 4 and 5, so three counts give the sum.
constexpr bool rankTableFits(const i32 (&table)[8]) {
    return table[0] == 0 && table[7] == 0 && table[1] == table[6] && table[2] == table[5] &&
           table[3] == table[4];
}
static_assert(rankTableFits(DOUBLED_PENALTY) && rankTableFits(HALF_ISOLATED_PENALTY) &&
              rankTableFits(BACKWARD_PENALTY) && rankTableFits(ISOLATED_PENALTY));
[[gnu::always_inline]] inline int rankWeighted(u64 squares, const i32 (&table)[8]) {
    constexpr u64 RANKS_2_TO_7 = 0x00FFFFFFFFFFFF00ULL;
    constexpr u64 RANKS_3_TO_6 = 0x0000FFFFFFFF0000ULL;
    constexpr u64 RANKS_4_TO_5 = 0x000000FFFF000000ULL;
    return table[1] * std::popcount(squares & RANKS_2_TO_7) +
           (table[2] - table[1]) * std::popcount(squares & RANKS_3_TO_6) +
           (table[3] - table[2]) * std::popcount(squares & RANKS_4_TO_5);
}

// The structure terms summed over the pawns `own` of one side, on a board seen
// from that side (its pawns move towards rank 8; black's board is mirrored,
// which leaves the rank tables as they are, as they are symmetric). The own
// pawns on the board are the pawn bitboard's, so "an own pawn diagonally
// behind" is read from it.
[[gnu::always_inline]] inline int structureOfSide(u64 own, u64 enemy) {
    const u64 edge = own & (FILE_A | FILE_H);
    const u64 inner = own & ~(FILE_A | FILE_H);

    // A pawn covered from behind and to the left (own pawn on the file to the
    // left, one rank lower), or from behind and to the right.
    const u64 coveredFromLeft = own & ((own & ~FILE_H) << 9);
    const u64 coveredFromRight = own & ((own & ~FILE_A) << 7);
    int score = SEVENTH_RANK_PAWN * std::popcount(own & RANK_7);
    score -= rankWeighted(own & squaresInFront(own), DOUBLED_PENALTY);
    score +=
        PAWN_PROTECTED * (std::popcount(inner & coveredFromLeft) + std::popcount(inner & coveredFromRight));
    // An a-file pawn is covered only from the b-file, an h-file pawn from the g-file.
    score -= EDGE_PAWN_UNPROTECTED * std::popcount(edge);
    score += (EDGE_PAWN_UNPROTECTED - EDGE_PAWN_PROTECTED) *
             std::popcount((edge & FILE_A & coveredFromRight) | (edge & FILE_H & coveredFromLeft));

    // The files beside each pawn: whether they hold own pawns, and whether all
    // of those stand ahead of it (none on its rank or behind).
    const u64 files = filesOf(own);
    const u64 levelOrBehind = own | squaresInFront(own);  // a square with an own pawn on it or below it
    const u64 leftHas = fromLeftFile(files);
    const u64 rightHas = fromRightFile(files);
    const u64 leftAhead = leftHas & ~fromLeftFile(levelOrBehind);
    const u64 rightAhead = rightHas & ~fromRightFile(levelOrBehind);

    const u64 isolated = own & ~leftHas & ~rightHas;
    const u64 halfIsolated = inner & (leftHas ^ rightHas);
    // Backward: an inner pawn with all pawns of both neighbour files ahead, or
    // with none on the left and all on the right ahead; an edge pawn with all
    // of its one neighbour file ahead.
    const u64 backward = (own & rightAhead & (~leftHas | leftAhead)) | (own & FILE_H & leftAhead);
    const u64 backwardOnOpenFile = inner & leftAhead & rightAhead & ~filesOf(enemy);
    score -= rankWeighted(isolated, ISOLATED_PENALTY) + rankWeighted(halfIsolated, HALF_ISOLATED_PENALTY) +
             rankWeighted(backward, BACKWARD_PENALTY) +
             BACKWARD_ON_OPEN_FILE * std::popcount(backwardOnOpenFile);
    return score;
}

// Compiled twice, like the middlegame evaluator, for the processor's
// population count; kept inside this file, so that other files call a plain
// function whichever compiler built them.
__attribute__((target_clones("popcnt", "default"))) PawnScores structureSums() {
    return {structureOfSide(pos.pawnBits[WHITE], pos.pawnBits[BLACK]),
            structureOfSide(mirrorRanks(pos.pawnBits[BLACK]), mirrorRanks(pos.pawnBits[WHITE]))};
}
}  // namespace

// On the pawn bitboards, both sides at once.
PawnScores computePawnStructure() { return structureSums(); }

// A passed pawn in the endgame: support from an own pawn beside or behind it,
// its rank, the two kings' distances to it, and own rooks behind it on its
// file. Black's pawns are seen on the board mirrored, so that the support rule
// (which reads square indices, not ranks) is the same for both colours.
template <int C>
int passedPawnEndgame(int s) {
    const int f = fileOf(s);
    const int rel = relativeRank(C, rankOf(s));
    const int k = C == WHITE ? sq64(s) : sq64(s) ^ 56;
    int score = 0;

    // Support: the nearest own pawn on a neighbouring file with a lower bit index,
    // when the rearmost of them stands behind this pawn.
    const u64 own = pos.pawnBits[C] & NEIGHBOUR_FILES[f];
    const u64 neighbours = C == WHITE ? own : mirrorRanks(own);
    if (neighbours != 0 && (lowestBit(neighbours) >> 3) < rel) {
        const u64 below = neighbours & ((1ULL << k) - 1);
        score += PASSED_SUPPORT[(k - highestBit(below)) / 8];
    }

    score += PASSED_RANK_BONUS[rel] + KING_PROXIMITY[distance[kingSquare(C)][s]] -
             KING_PROXIMITY[distance[kingSquare(C ^ 1)][s]];

    // Behind the pawn: on its file, nearer the own back rank.
    forEachPiece(pieceCode(C, ROOK), [&](int rook) {
        if (fileOf(rook) == f && relativeSquare(C, rook) < relativeSquare(C, s)) score += PASSED_ROOK_BEHIND;
    });
    return score;
}

template int passedPawnEndgame<WHITE>(int);
template int passedPawnEndgame<BLACK>(int);
