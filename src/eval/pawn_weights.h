// Weights of the pawn-structure and passed-pawn terms.
#pragma once
#include "board/types.h"

// By the pawn's rank 0..7; symmetric, so both colours read the same entry.
inline constexpr i32 DOUBLED_PENALTY[8] = {0, 8, 10, 12, 12, 10, 8, 0};
inline constexpr i32 HALF_ISOLATED_PENALTY[8] = {0, 1, 2, 3, 3, 2, 1, 0};
inline constexpr i32 BACKWARD_PENALTY[8] = {0, 4, 6, 8, 8, 6, 4, 0};
inline constexpr i32 ISOLATED_PENALTY[8] = {0, 6, 8, 10, 10, 8, 6, 0};

// By the rank seen from the pawn's owner (7 - rank for black).
inline constexpr i32 PASSED_RANK_BONUS[8] = {0, 5, 10, 20, 30, 40, 50, 100};
// By the square-index distance to the supporting pawn, divided by 8.
inline constexpr i32 PASSED_SUPPORT[8] = {35, 25, 12, 6, 3, 1, 0, 0};
// By the king distance to the pawn.
inline constexpr i32 KING_PROXIMITY[8] = {0, 50, 40, 30, 20, 10, 8, 0};

constexpr i32 PASSED_PAWN_MIDDLEGAME = 20;
constexpr i32 PASSED_ROOK_BEHIND = 15;
constexpr i32 SEVENTH_RANK_PAWN = 40;
constexpr i32 PAWN_PROTECTED = 5;          // per own pawn diagonally behind, inner files
constexpr i32 EDGE_PAWN_PROTECTED = 10;    // a- or h-file pawn with a pawn diagonally behind
constexpr i32 EDGE_PAWN_UNPROTECTED = 15;  // a- or h-file pawn without one
constexpr i32 BACKWARD_ON_OPEN_FILE = 2;   // extra when no enemy pawn stands on the file
