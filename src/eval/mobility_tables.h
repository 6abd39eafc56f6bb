// Mobility terms by the number of squares a piece reaches.
#pragma once
#include "board/types.h"

inline constexpr i32 KNIGHT_MOBILITY[9] = {-4, -3, -2, -1, 0, 1, 2, 3, 4};
inline constexpr i32 BISHOP_MOBILITY[14] = {-5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8};
inline constexpr i32 ROOK_MOBILITY[15] = {-8, -7, -6, -5, -4, -1, 0, 1, 4, 5, 6, 7, 8, 9, 10};
// A queen that reaches all 27 squares stands alone in the middle of an empty
// board; that earns nothing.
inline constexpr i32 QUEEN_MOBILITY[28] = {-3, -2, -1, -1, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3,
                                           3,  3,  4,  4,  4, 4, 5, 5, 6, 6, 7, 7, 7, 0};
