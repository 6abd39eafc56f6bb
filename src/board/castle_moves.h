// The rook's part of each castling move and the squares its king crosses, and
// the line kind of each queen step: tables shared by make and by the legality
// test that does not play the move.
#pragma once
#include "board/position.h"
#include "board/types.h"
#include "board/zobrist.h"

// The rook's part of a castling move and the squares the king must not be
// attacked on, indexed by the castling bit of the move's flags.
struct CastleMove {
    int kingFrom, cross1, cross2;
    int rookFrom, rookTo;
    u64 rookKey;
};

constexpr CastleMove castleMove(int colour, int kingFrom, int cross1, int cross2, int rookFrom, int rookTo) {
    return {kingFrom, cross1,
            cross2,   rookFrom,
            rookTo,   zobristPiece(colour * 8 + ROOK, rookFrom) ^ zobristPiece(colour * 8 + ROOK, rookTo)};
}

inline constexpr CastleMove NO_CASTLE{};
inline constexpr CastleMove CASTLE_MOVES[16] = {
    NO_CASTLE,
    castleMove(WHITE, 4, 5, 6, 7, 5),  // CASTLE_WK: f1, g1; rook h1-f1
    castleMove(WHITE, 4, 3, 2, 0, 3),  // CASTLE_WQ: d1, c1; rook a1-d1
    NO_CASTLE,
    castleMove(BLACK, 116, 117, 118, 119, 117),  // CASTLE_BK: f8, g8; rook h8-f8
    NO_CASTLE,
    NO_CASTLE,
    NO_CASTLE,
    castleMove(BLACK, 116, 115, 114, 112, 115),  // CASTLE_BQ: d8, c8; rook a8-d8
    NO_CASTLE,
    NO_CASTLE,
    NO_CASTLE,
    NO_CASTLE,
    NO_CASTLE,
    NO_CASTLE,
    NO_CASTLE,
};

// Slider kind bit of a queen step d, indexed by d + 17: 1 diagonal, 2 straight.
inline constexpr int LINE_KIND[35] = {1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0,
                                      2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1};
