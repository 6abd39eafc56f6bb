// Zobrist key tables: fixed pseudo-random numbers generated at compile time.
#pragma once
#include "board/types.h"

struct ZobristTables {
    u64 piece[15][128];  // by piece code and square; row 0 is zero, rows 7 and 8 are never read
    u64 ep[128];         // entry 0 is zero
    u64 castle[16];      // entry 0 is zero
    u64 side[2];         // entry WHITE is zero
};

constexpr u64 splitMix64(u64& state) {
    state += 0x9E3779B97F4A7C15ULL;
    u64 z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr ZobristTables makeZobrist() {
    ZobristTables z{};
    u64 state = 0x51A7C0DE2026ULL;
    for (int p = 1; p < 15; ++p)
        for (int s = 0; s < 128; ++s) z.piece[p][s] = splitMix64(state);
    for (int s = 1; s < 128; ++s) z.ep[s] = splitMix64(state);
    for (int c = 1; c < 16; ++c) z.castle[c] = splitMix64(state);
    z.side[1] = splitMix64(state);
    return z;
}

inline constexpr ZobristTables ZOBRIST = makeZobrist();
constexpr u64 zobristPiece(int code, Square sq) { return ZOBRIST.piece[code][sq]; }
constexpr u64 zobristEp(Square sq) { return ZOBRIST.ep[sq]; }
constexpr u64 zobristCastle(int rights) { return ZOBRIST.castle[rights]; }
constexpr u64 zobristSide(int colour) { return ZOBRIST.side[colour]; }
