// Weights of the piece terms shared by both evaluators, and of the king shield.
#pragma once
#include "board/types.h"

// By the owner's number of pawns.
inline constexpr i32 KNIGHT_PAWN_ADJUST[9] = {-30, -24, -18, -12, -6, 0, 6, 12, 18};
inline constexpr i32 ROOK_PAWN_ADJUST[9] = {60, 48, 36, 24, 12, 0, -12, -24, -36};
constexpr i32 BISHOP_PAIR_BASE = 50;

constexpr i32 QUEEN_SEVENTH = 15;
constexpr i32 ROOK_SEVENTH = 20;
constexpr i32 ROOK_HALF_OPEN = 7;
constexpr i32 ROOK_OPEN = 5;
constexpr i32 ROOK_OPEN_DOUBLED = 4;
constexpr i32 ROOK_CENTRE_FILE = 5;
constexpr i32 TRAPPED_ROOK = 50;

// By the rank of the rearmost own pawn of a file, 0 when the file has none.
inline constexpr i32 SHIELD_WHITE[8] = {-12, 2, -4, -8, -12, -12, -12, -12};
inline constexpr i32 SHIELD_BLACK[8] = {-12, -12, -12, -12, -8, -4, 2, -12};
constexpr i32 SHIELD_BASE = 3;  // added to the three files of a wing shield
constexpr i32 SHIELD_CENTRE = -12;
