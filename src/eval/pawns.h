// Pawn structure, passed pawns.
#pragma once
#include "board/position.h"
#include "eval/pawn_masks.h"

struct PawnScores {
    int white;
    int black;
};

// The structure sums computed from the pawns, without the hash.
PawnScores computePawnStructure();
// The endgame terms of one passed pawn of colour C on square, from C's view.
template <int C>
int passedPawnEndgame(int square);
extern template int passedPawnEndgame<WHITE>(int);
extern template int passedPawnEndgame<BLACK>(int);

// No enemy pawn ahead on the pawn's own or a neighbouring file; pieces don't count.
inline bool isPassed(int colour, int square) {
    return (pos.pawnBits[colour ^ 1] & PASSED_MASK[colour][sq64(square)]) == 0;
}

// The pawns of colour C that isPassed finds passed, all at once: an enemy pawn
// on ranks 2 to 7 stops every square behind it, as seen from C, on its own and
// the neighbouring files; a pawn on C's own back rank, whose mask is empty,
// always passes.
template <int C>
inline u64 passedPawnBits() {
    constexpr u64 INNER_RANKS = 0x00FFFFFFFFFFFF00ULL;
    constexpr u64 OWN_BACK_RANK = C == WHITE ? 0xFFULL : 0xFFULL << 56;
    const u64 enemy = pos.pawnBits[C ^ 1] & INNER_RANKS;
    u64 behind = C == WHITE ? enemy >> 8 : enemy << 8;
    if constexpr (C == WHITE) {
        behind |= behind >> 8;
        behind |= behind >> 16;
        behind |= behind >> 32;
    } else {
        behind |= behind << 8;
        behind |= behind << 16;
        behind |= behind << 32;
    }
    const u64 stopped = behind | ((behind << 1) & ~FILE_A_BITS) | ((behind >> 1) & ~(FILE_A_BITS << 7));
    return pos.pawnBits[C] & (~stopped | OWN_BACK_RANK);
}
