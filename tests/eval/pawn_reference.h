// The pawn-structure terms pawn by pawn, square by square: the reference that
// the engine's evaluation of all pawns at once (computePawnStructure, on the
// bitboards) is checked against, and the per-pawn figures the tests name.
#pragma once
#include "board/position.h"
#include "eval/bits.h"
#include "eval/pawn_masks.h"
#include "eval/pawn_weights.h"
#include "eval/pawns.h"
#include "eval/side_view.h"

namespace pawn_reference {

// The rank of the rearmost pawn of a non-empty set as side C sees it: the
// lowest pawn for white, the highest for black.
template <int C>
inline int rearmostRelativeRank(u64 pawns) {
    return C == WHITE ? lowestBit(pawns) >> 3 : 7 - (highestBit(pawns) >> 3);
}

// The own pawns on the files beside side C's pawn on s. None: isolated. Only
// on one side: half isolated, and with pawns only on the right (the board's
// right, for either colour) also backward when they have all gone ahead. On
// both sides: backward when all of them have gone ahead, so that none can cover
// its advance, and worse on a file without enemy pawns, where the enemy's rooks
// reach it. An edge pawn has one neighbour file and only the backward test.
template <int C>
inline int neighbourFiles(int s) {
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

// A pawn's structure: the seventh rank, doubled, protected from behind (an edge
// pawn without protection is weak), and the pawns on the files beside it. The
// penalty tables are symmetric in the rank, so both colours read them at the
// pawn's own rank r.
template <int C>
inline int pawnStructure(int s) {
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

}  // namespace pawn_reference

// The terms by their white and black names.
inline int pawnStructureWhite(int square) { return pawn_reference::pawnStructure<WHITE>(square); }
inline int pawnStructureBlack(int square) { return pawn_reference::pawnStructure<BLACK>(square); }
inline int passedPawnEndgameWhite(int square) { return passedPawnEndgame<WHITE>(square); }
inline int passedPawnEndgameBlack(int square) { return passedPawnEndgame<BLACK>(square); }
