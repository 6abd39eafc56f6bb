// Square masks over the occupancy bitboards (bit rank * 8 + file): the squares
// along each queen step from a square, and a knight's and a king's jump squares.
#pragma once
#include <bit>

#include "board/attack.h"
#include "board/position.h"

struct SquareSets {
    u64 v[64];
};

// The 0x88 square of a bit index.
constexpr int sq0x88(int i) { return i + (i & 0x38); }

// The squares beyond the square of bit index i along the 0x88 step d.
constexpr u64 lineMask(int i, int d) {
    u64 m = 0;
    for (int t = sq0x88(i) + d; isValidSquare(t); t += d) m |= u64{1} << sq64(t);
    return m;
}

struct LineTable {
    SquareSets line[8];  // by the steps of a queen, in STEPS order
};
constexpr LineTable makeLines() {
    LineTable l{};
    for (int k = 0; k < 8; ++k)
        for (int i = 0; i < 64; ++i) l.line[k].v[i] = lineMask(i, STEPS[QUEEN][k]);
    return l;
}
inline constexpr LineTable LINES = makeLines();

constexpr SquareSets makeJumps(int kind) {
    SquareSets j{};
    for (int i = 0; i < 64; ++i)
        for (int k = 0; k < 8; ++k) {
            const int t = sq0x88(i) + STEPS[kind][k];
            if (isValidSquare(t)) j.v[i] |= u64{1} << sq64(t);
        }
    return j;
}
inline constexpr SquareSets KNIGHT_JUMPS = makeJumps(KNIGHT);
inline constexpr SquareSets KING_JUMPS = makeJumps(KING);

// The index in STEPS[QUEEN] of a step.
constexpr int lineIndex(int d) {
    for (int k = 0; k < 8; ++k)
        if (STEPS[QUEEN][k] == d) return k;
    return -1;
}

// lineIndex of every queen step, from -17 to 17, looked up.
struct StepLines {
    i8 v[35];
};
constexpr StepLines makeStepLines() {
    StepLines l{};
    for (int d = -17; d <= 17; ++d) l.v[d + 17] = static_cast<i8>(lineIndex(d));
    return l;
}
inline constexpr StepLines STEP_LINES = makeStepLines();
inline int lineOfStep(int d) { return STEP_LINES.v[d + 17]; }

// The bit index of the nearest man of `men` along step D from the square of bit
// index i, or -1 when there is none.
template <int D>
inline int nearestAlong(int i, u64 men) {
    const u64 on = LINES.line[lineIndex(D)].v[i] & men;
    if (on == 0) return -1;
    return D > 0 ? std::countr_zero(on) : 63 - std::countl_zero(on);
}
