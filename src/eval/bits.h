// Bit scans of pawn bitboards.
#pragma once
#include <bit>

#include "board/types.h"

// Index of the lowest / highest set bit; the board must not be empty.
inline int lowestBit(u64 bits) { return std::countr_zero(bits); }
inline int highestBit(u64 bits) { return 63 - std::countl_zero(bits); }
// The board seen from the other side: rank 1 becomes rank 8, files stay.
inline u64 mirrorRanks(u64 bits) { return __builtin_bswap64(bits); }
// Rank of the lowest / highest set bit, 0 for an empty board.
inline int lowestRankOrZero(u64 bits) { return bits ? lowestBit(bits) >> 3 : 0; }
inline int highestRankOrZero(u64 bits) { return bits ? highestBit(bits) >> 3 : 0; }
