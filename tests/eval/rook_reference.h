// All of a rook's terms but its square value, one rook at a time: what the
// tests name, built from the evaluation's own parts.
#pragma once
#include "eval/piece_terms.h"

template <int C>
inline int rookBonus(int s, int ownKing) {
    return ROOK_SQUARE_TERMS[C][s] - ROOK_PST[C][s] + rookFileTerm<C>(s) +
           trappedRookTerm<C>(s, backRankKingFile<C>(ownKing));
}
