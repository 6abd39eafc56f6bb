// The last step of both evaluators: material plus the accumulated terms, signed
// for the side to move.
#pragma once
#include "board/position.h"

inline int sideScore(int whiteTerms, int blackTerms) {
    const int total = (pos.pawnMaterial[WHITE] + pos.pieceMaterial[WHITE] + whiteTerms) -
                      (pos.pawnMaterial[BLACK] + pos.pieceMaterial[BLACK] + blackTerms);
    return pos.side == WHITE ? total : -total;
}
