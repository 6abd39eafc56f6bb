// Pawn bitboard masks, bit rank * 8 + file (a1 = bit 0).
#pragma once
#include <array>

#include "board/position.h"

constexpr u64 FILE_A_BITS = 0x0101010101010101ULL;

constexpr std::array<u64, 8> makeFileMask() {
    std::array<u64, 8> t{};
    for (int f = 0; f < 8; ++f) t[f] = FILE_A_BITS << f;
    return t;
}
inline constexpr std::array<u64, 8> FILE_MASK = makeFileMask();

// The files beside f that exist (the a-file has only the b-file, the h-file only the g-file).
constexpr std::array<u64, 8> makeNeighbourFiles() {
    std::array<u64, 8> t{};
    for (int f = 0; f < 8; ++f) {
        if (f > 0) t[f] |= FILE_MASK[f - 1];
        if (f < 7) t[f] |= FILE_MASK[f + 1];
    }
    return t;
}
inline constexpr std::array<u64, 8> NEIGHBOUR_FILES = makeNeighbourFiles();

// [colour][rank * 8 + file]: the squares ahead of a pawn on its own and the
// neighbouring files, on ranks 2 to 7 only. Empty for white on rank 1 and for
// black on rank 8.
constexpr std::array<std::array<u64, 64>, 2> makePassedMask() {
    std::array<std::array<u64, 64>, 2> t{};
    for (int k = 0; k < 64; ++k) {
        const int file = k & 7;
        const int rank = k >> 3;
        const u64 files = FILE_MASK[file] | NEIGHBOUR_FILES[file];
        for (int r = 1; r <= 6; ++r) {
            const u64 rankBits = 0xFFULL << (8 * r);
            if (rank > 0 && r > rank) t[WHITE][k] |= files & rankBits;
            if (rank < 7 && r < rank) t[BLACK][k] |= files & rankBits;
        }
    }
    return t;
}
inline constexpr std::array<std::array<u64, 64>, 2> PASSED_MASK = makePassedMask();
