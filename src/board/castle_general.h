// Castling by the general rule, for the rights in castleGeneral (Chess960):
// the king goes to g or c and the rook to f or d of its back rank from wherever
// they stand. Such a move is written as the king taking its own rook.
#pragma once
#include "board/position.h"

struct GeneralCastle {
    int kingFrom, kingTo, rookFrom, rookTo;
};

inline GeneralCastle generalCastle(int right, int side) {
    const int back = side == WHITE ? 0 : 112;
    const bool kingSide = kingSideRight(right);
    return {kingSquare(side), back + (kingSide ? 6 : 2), pos.castleRook[castleIndex(right)],
            back + (kingSide ? 5 : 3)};
}

// Whether the right's rook stands on its square and every square the king and
// the rook pass, their destinations included, is empty but for those two.
[[gnu::noinline]] bool generalCastleOpen(int right, int side);
