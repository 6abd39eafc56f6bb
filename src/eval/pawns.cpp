#include "eval/pawns.h"

#include "board/attack.h"
#include "eval/bits.h"
#include "eval/pawn_weights.h"
#include "eval/side_view.h"

namespace {
// The rank of the rearmost pawn of a non-empty set as side C sees it: the
// lowest pawn for white, the highest for black.
template <int C>
int rearmostRelativeRank(u64 pawns) {
    return C == WHITE ? lowestBit(pawns) >> 3 : 7 - (highestBit(pawns) >> 3);
}

// The own pawns on the files beside side C's pawn on s. None: isolated. Only
// on one side: half isolated, and with pawns only on the right (the board's
// right, for either colour) also backward when they have all gone ahead. On
// both sides: backward when all of them have gone ahead, so that none can cover
// its advance, and worse on a file without enemy pawns, where the enemy's rooks
// reach it. An edge pawn has one neighbour file and only the backward test.
template <int C>
int neighbourFiles(int s) {
    const u64 own = pos.pawnBits[C];
    const int f = fileOf(s);
    const int r = rankOf(s);
    const int rel = relativeRank(C, r);

    const u64 neighbours = own & NEIGHBOUR_FILES[f];
    if (neighbours == 0) return -ISOLATED_PENALTY[r];

    if (f == 0 || f == 7) return rearmostRelativeRank<C>(neighbours) > rel ? -BACKWARD_PENALTY[r] : 0;

    const u64 left = own & FILE_MASK[f - 1];
    const u64 right = own & FILE_MASK[f + 1];
    if (left == 0)
        return -HALF_ISOLATED_PENALTY[r] - (rearmostRelativeRank<C>(right) > rel ? BACKWARD_PENALTY[r] : 0);
    if (right == 0) return -HALF_ISOLATED_PENALTY[r];
    if (rearmostRelativeRank<C>(left) > rel && rearmostRelativeRank<C>(right) > rel)
        return -BACKWARD_PENALTY[r] - ((pos.pawnBits[C ^ 1] & FILE_MASK[f]) == 0 ? BACKWARD_ON_OPEN_FILE : 0);
    return 0;
}
}  // namespace

// A pawn's structure: the seventh rank, doubled, protected from behind (an edge
// pawn without protection is weak), and the pawns on the files beside it. The
// penalty tables are symmetric in the rank, so both colours read them at the
// pawn's own rank r.
template <int C>
int pawnStructure(int s) {
    const int f = fileOf(s);
    const int r = rankOf(s);
    const int rel = relativeRank(C, r);
    const int behind = s - forward(C);
    const u8 ownPawn = pieceCode(C, PAWN);
    int score = (rel == 6) ? SEVENTH_RANK_PAWN : 0;

    // Every pawn in front of the rearmost one of its file is doubled.
    if (rearmostRelativeRank<C>(pos.pawnBits[C] & FILE_MASK[f]) < rel) score -= DOUBLED_PENALTY[r];

    if (f == 0) {
        score -= (cell(behind + 1) == ownPawn) ? EDGE_PAWN_PROTECTED : EDGE_PAWN_UNPROTECTED;
    } else if (f == 7) {
        score -= (cell(behind - 1) == ownPawn) ? EDGE_PAWN_PROTECTED : EDGE_PAWN_UNPROTECTED;
    } else {
        if (cell(behind + 1) == ownPawn) score += PAWN_PROTECTED;
        if (cell(behind - 1) == ownPawn) score += PAWN_PROTECTED;
    }
    return score + neighbourFiles<C>(s);
}

PawnScores computePawnStructure() {
    PawnScores sums{0, 0};
    forEachPiece(pieceCode(WHITE, PAWN), [&](int s) { sums.white += pawnStructure<WHITE>(s); });
    forEachPiece(pieceCode(BLACK, PAWN), [&](int s) { sums.black += pawnStructure<BLACK>(s); });
    return sums;
}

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

template int pawnStructure<WHITE>(int);
template int pawnStructure<BLACK>(int);
template int passedPawnEndgame<WHITE>(int);
template int passedPawnEndgame<BLACK>(int);
