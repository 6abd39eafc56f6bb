// One side's view of the board. Every evaluation term is written once, from
// white's side, and reads black's pieces through these helpers: ranks and
// squares are mirrored (a1 <-> a8), files stay, and "forward" is the way the
// side's pawns move.
#pragma once
#include "board/position.h"

// The piece code of a colour's piece type, as the Board and the piece lists hold it.
constexpr int pieceCode(int colour, int type) { return colour * 8 + type; }

// Rank 0..7 as the side sees it: its own back rank is 0.
constexpr int relativeRank(int colour, int rank) { return colour == WHITE ? rank : 7 - rank; }
// The 0x88 square as the side sees it: black's e7 is white's e2.
constexpr int relativeSquare(int colour, int square) { return colour == WHITE ? square : square ^ 0x70; }
// One rank towards the enemy's back rank, as a 0x88 offset.
constexpr int forward(int colour) { return colour == WHITE ? 16 : -16; }

// Calls visit(square) for every piece on one piece list, in list order.
template <typename Visit>
inline void forEachPiece(int code, Visit&& visit) {
    for (int s = listFirst(code); s < 120; s = nodeNext(s)) visit(s);
}
