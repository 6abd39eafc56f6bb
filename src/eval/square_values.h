// The square values of every piece code in one table, so that the evaluation's
// walks over the piece lists read them all from one place. The king and pawn
// rows are the middlegame tables (the endgame reads its own for those two); the
// rook's values carry its square-only terms (see ROOK_SQUARE_TERMS).
#pragma once
#include <array>

#include "eval/piece_terms.h"
#include "eval/side_view.h"
#include "eval/square_tables.h"

using CodeSquareTables = std::array<SquareTable, 16>;
constexpr CodeSquareTables makePieceSquareValues() {
    CodeSquareTables t{};
    for (int c = WHITE; c <= BLACK; ++c) {
        t[pieceCode(c, PAWN)] = PAWN_PST[c];
        t[pieceCode(c, KNIGHT)] = KNIGHT_PST[c];
        t[pieceCode(c, BISHOP)] = BISHOP_PST[c];
        t[pieceCode(c, ROOK)] = ROOK_SQUARE_TERMS[c];
        t[pieceCode(c, QUEEN)] = QUEEN_PST[c];
        t[pieceCode(c, KING)] = KING_PST[c];
    }
    return t;
}
inline constexpr CodeSquareTables PIECE_SQUARE_VALUES = makePieceSquareValues();
