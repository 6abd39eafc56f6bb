// Pawn structure, passed pawns.
#pragma once
#include "board/position.h"
#include "eval/pawn_masks.h"

struct PawnScores {
    int white;
    int black;
};

// The structure sums computed from the pawns, without the hash.
PawnScores computePawnStructure();
// The structure term of one pawn of colour C on square, from C's view.
template <int C>
int pawnStructure(int square);
// The endgame terms of one passed pawn of colour C on square, from C's view.
template <int C>
int passedPawnEndgame(int square);
extern template int pawnStructure<WHITE>(int);
extern template int pawnStructure<BLACK>(int);
extern template int passedPawnEndgame<WHITE>(int);
extern template int passedPawnEndgame<BLACK>(int);

// The same terms by their white and black names.
inline int pawnStructureWhite(int square) { return pawnStructure<WHITE>(square); }
inline int pawnStructureBlack(int square) { return pawnStructure<BLACK>(square); }
inline int passedPawnEndgameWhite(int square) { return passedPawnEndgame<WHITE>(square); }
inline int passedPawnEndgameBlack(int square) { return passedPawnEndgame<BLACK>(square); }

// No enemy pawn ahead on the pawn's own or a neighbouring file; pieces don't count.
inline bool isPassed(int colour, int square) {
    return (pos.pawnBits[colour ^ 1] & PASSED_MASK[colour][sq64(square)]) == 0;
}
