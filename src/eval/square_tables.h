// Square tables of the evaluation: piece-square values, outposts, mobility
// weights and square colours, all indexed by 0x88 square.
#pragma once
#include <array>

#include "board/position.h"

using SquareTable = std::array<i32, 128>;
// A white table typed as a diagram: 64 values, rank 8 first, files a to h.
using SquareGrid = std::array<i32, 64>;
// One table per colour: [WHITE] and [BLACK].
using ColourTables = std::array<SquareTable, 2>;

constexpr SquareTable fromGrid(const SquareGrid& grid) {
    SquareTable t{};
    for (int rank = 0; rank < 8; ++rank)
        for (int file = 0; file < 8; ++file) t[sqOf(file, rank)] = grid[(7 - rank) * 8 + file];
    return t;
}

// The black table is the white one seen from the other side: a1 <-> a8, e2 <-> e7.
constexpr SquareTable rankMirror(const SquareTable& white) {
    SquareTable t{};
    for (int s = 0; s < 128; ++s)
        if (isValidSquare(s)) t[s] = white[s ^ 0x70];
    return t;
}

constexpr ColourTables bothColours(const SquareGrid& grid) {
    const SquareTable white = fromGrid(grid);
    return {white, rankMirror(white)};
}

// clang-format off
inline constexpr ColourTables PAWN_PST = bothColours({
      0,   0,   0,   0,   0,   0,   0,   0,
     40,  40,  40,  40,  40,  40,  40,  40,
     10,  10,  10,  25,  25,  10,  10,  10,
      5,   5,   5,  12,  12,   5,   5,   5,
      2,   2,   2,  15,  15,   2,   2,   2,
      0,   1,  -2,  10,  10,  -4,   1,   0,
      0,   0,   0, -12, -12,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
});

inline constexpr ColourTables KNIGHT_PST = bothColours({
    -20, -15, -10, -10, -10, -10, -15, -20,
    -15,  -5,   2,   2,   2,   0,  -5, -15,
    -10,   0,   8,   8,   8,   8,   0, -10,
    -10,   0,   6,  12,  12,   6,   0, -10,
    -10,   0,   6,  10,  10,   6,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -15,  -5,   0,   2,   2,   0,  -5, -15,
    -20, -15, -10, -10, -10, -10, -15, -20,
});

inline constexpr ColourTables BISHOP_PST = bothColours({
      0,   2,   0,   0,   0,   0,   2,   0,
      0,   4,   3,   2,   2,   3,   4,   0,
      2,   5,   8,   8,   8,   8,   5,   2,
      2,   8,   8,  10,  10,   8,   8,   2,
      2,   6,   8,  10,  10,   8,   6,   2,
      2,   4,   8,   6,   6,   8,   4,   2,
      0,   7,   2,   2,   2,   2,   7,   0,
      2,  -1,  -2,  -5,  -5,  -2,  -1,   2,
});

inline constexpr ColourTables ROOK_PST = bothColours({
      4,   6,   8,  10,  10,   8,   6,   4,
      8,  10,  12,  14,  14,  12,  10,   8,
      4,   6,   8,  10,  10,   8,   6,   4,
     -1,   1,   3,   4,   4,   3,   1,  -1,
     -1,   1,   3,   4,   4,   3,   1,  -1,
     -1,   1,   3,   4,   4,   3,   1,  -1,
     -1,   1,   3,   4,   4,   3,   1,  -1,
     -1,   1,   3,   4,   4,   3,   1,  -1,
});

inline constexpr ColourTables QUEEN_PST = bothColours({
     -2,   1,   2,   3,   3,   2,   1,  -2,
      2,   4,   8,  12,  12,   8,   4,   2,
      1,   4,   6,  10,  10,   6,   4,   1,
      1,   3,   6,   9,   9,   6,   3,   1,
      0,   2,   4,   8,   8,   4,   2,   0,
      0,   1,   4,   4,   4,   4,   1,   0,
     -2,   0,   2,   3,   3,   2,   0,  -2,
     -5,  -4,  -3,   0,   0,  -3,  -4,  -5,
});

constexpr SquareGrid KING_GRID = {
    -20, -20, -20, -20, -20, -20, -20, -20,
    -20, -20, -20, -20, -20, -20, -20, -20,
    -20, -20, -20, -20, -20, -20, -20, -20,
    -20, -20, -20, -20, -20, -20, -20, -20,
    -20, -20, -20, -20, -20, -20, -20, -20,
    -10, -10, -10, -10, -10, -10, -10, -10,
     -2,  -1, -10, -10, -10, -10,  -1,  -2,
      3,   5,   4,  -5,  -5,  -2,   4,   2,
};

inline constexpr ColourTables PAWN_PST_EG = bothColours({
      0,   0,   0,   0,   0,   0,   0,   0,
     40,  40,  45,  50,  50,  45,  40,  40,
     20,  20,  20,  25,  25,  20,  20,  20,
     12,  12,  12,  20,  20,  12,  12,  12,
      4,   4,   4,  15,  15,   4,   4,   4,
      0,   0,   0,   5,   5,   0,   0,   0,
      0,   0,   0, -12, -12,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
});

inline constexpr ColourTables OUTPOST = bothColours({
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   4,   6,   6,   4,   0,   0,
      0,   2,   6,  12,  12,   6,   2,   0,
      0,   2,   6,  10,  10,   6,   2,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
});

// One table for both colours.
inline constexpr SquareTable KING_PST_EG = fromGrid({
    -20, -15, -10, -10, -10, -10, -15, -20,
    -15,  -5,   0,   0,   0,   0,  -5, -11,
    -15,   0,   5,   5,   5,   5,   0, -15,
     -8,   0,   5,  12,  12,   5,   0,  -8,
     -8,   0,   5,  12,  12,   5,   0,  -8,
    -15,   0,   5,   5,   5,   5,   0, -15,
    -15,  -5,   0,   0,   0,   0,  -5, -11,
    -20, -15, -10, -10, -10, -10, -15, -20,
});

// Weight of a square reached by a mobility walk, the same for both colours.
inline constexpr SquareTable MOBILITY_SQUARE = fromGrid({
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   2,   2,   2,   2,   0,   0,
      0,   0,   2,   4,   4,   2,   0,   0,
      0,   0,   2,   4,   4,   2,   0,   0,
      0,   0,   2,   2,   2,   2,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
});
// clang-format on

// The middlegame pawn values of a whole rank at once: [rank][the rank's byte of
// a white pawn bitboard] -> the sum of PAWN_PST over those pawns. Ranks 1 and 8
// are worth nothing (no pawn stands there), so they have no table. Black reads
// the same tables on its mirrored bitboard, as its square values are white's
// mirrored.
using PawnRankSums = std::array<std::array<i16, 256>, 8>;
constexpr PawnRankSums makePawnRankSums() {
    PawnRankSums t{};
    for (int rank = 0; rank < 8; ++rank)
        for (int byte = 0; byte < 256; ++byte)
            for (int file = 0; file < 8; ++file)
                if (byte & (1 << file))
                    t[rank][byte] = static_cast<i16>(t[rank][byte] + PAWN_PST[WHITE][sqOf(file, rank)]);
    return t;
}
inline constexpr PawnRankSums PAWN_RANK_SUMS = makePawnRankSums();
constexpr bool pawnTableFitsRankSums() {
    for (int file = 0; file < 8; ++file) {
        if (PAWN_PST[WHITE][sqOf(file, 0)] != 0 || PAWN_PST[WHITE][sqOf(file, 7)] != 0) return false;
        for (int rank = 0; rank < 8; ++rank)
            if (PAWN_PST[BLACK][sqOf(file, rank)] != PAWN_PST[WHITE][sqOf(file, 7 - rank)]) return false;
    }
    return true;
}
static_assert(pawnTableFitsRankSums(),
              "pawn values on the end ranks or unmirrored black values need more tables");

// The sum of PAWN_PST[WHITE] over the pawns of a bitboard (white's, or black's mirrored).
inline int pawnSquareSum(u64 pawns) {
    int sum = 0;
    for (int rank = 1; rank <= 6; ++rank) sum += PAWN_RANK_SUMS[rank][(pawns >> (8 * rank)) & 0xFF];
    return sum;
}

// The king table mirrors too, except that black's b8 is worth 4 where white's b1 is worth 5.
constexpr ColourTables makeKingPst() {
    ColourTables t = bothColours(KING_GRID);
    t[BLACK][sqOf(1, 7)] = 4;
    return t;
}
inline constexpr ColourTables KING_PST = makeKingPst();

// 1 on dark squares (file + rank even), 0 on light squares and off the board.
constexpr SquareTable makeSquareColour() {
    SquareTable t{};
    for (int s = 0; s < 128; ++s)
        if (isValidSquare(s)) t[s] = ((fileOf(s) + rankOf(s)) % 2 == 0) ? 1 : 0;
    return t;
}
inline constexpr SquareTable SQUARE_COLOUR = makeSquareColour();
