// Pawn structure, passed pawns.
#pragma once
#include "board/position.h"
#include "eval/pawn_masks.h"

struct PawnScores {
    int white;
    int black;
};

// The structure sums of both colours, from the pawn hash or computed and stored there.
PawnScores pawnStructureScores();
// The structure sums computed from the pawns, without the hash.
PawnScores computePawnStructure();
int pawnStructureWhite(int square);
int pawnStructureBlack(int square);
int passedPawnEndgameWhite(int square);
int passedPawnEndgameBlack(int square);

// No enemy pawn ahead on the pawn's own or a neighbouring file; pieces don't count.
inline bool isPassed(int colour, int square) {
    return (pos.pawnBits[colour ^ 1] & PASSED_MASK[colour][sq64(square)]) == 0;
}
