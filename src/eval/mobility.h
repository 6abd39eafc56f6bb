// Mobility terms of the middlegame evaluator: the squares a piece reaches,
// each weighted by MOBILITY_SQUARE, plus the piece's count table at the total.
#pragma once
#include "board/position.h"
#include "eval/mobility_tables.h"
#include "eval/square_tables.h"

inline constexpr int DIAGONAL_STEPS[4] = {17, -17, 15, -15};
inline constexpr int LINE_STEPS[4] = {16, -16, 1, -1};
inline constexpr int QUEEN_STEPS[8] = {17, -17, 15, -15, 16, -16, 1, -1};
inline constexpr int KNIGHT_JUMPS[8] = {14, -14, 18, -18, 31, -31, 33, -33};

// Walks each ray over empty squares and onto the first enemy piece (the king
// included); an own piece or the board edge ends a ray uncounted. Returns the
// weight of the squares plus the count table at their number.
template <int N, int M>
inline int slideMobility(int s, int colour, const int (&steps)[N], const i32 (&countTable)[M]) {
    const int enemy = colour ^ 1;
    const u8* board = pos.board + BOARD_OFFSET;
    int weight = 0;
    int count = 0;
    for (int step : steps) {
        int t = s + step;
        u8 c;
        while ((c = board[t]) == EMPTY) {
            ++count;
            weight += MOBILITY_SQUARE[t];
            t += step;
        }
        if ((c >> 3) == enemy) {
            ++count;
            weight += MOBILITY_SQUARE[t];
        }
    }
    return weight + countTable[count];
}

inline int queenMobility(int s, int colour) { return slideMobility(s, colour, QUEEN_STEPS, QUEEN_MOBILITY); }
inline int rookMobility(int s, int colour) { return slideMobility(s, colour, LINE_STEPS, ROOK_MOBILITY); }
inline int bishopMobility(int s, int colour) {
    return slideMobility(s, colour, DIAGONAL_STEPS, BISHOP_MOBILITY);
}

// Every jump target on the board that holds no own piece.
inline int knightMobility(int s, int colour) {
    int count = 0;
    int weight = 0;
    for (int jump : KNIGHT_JUMPS) {
        const int t = s + jump;
        if (isValidSquare(t) && (pos.board[BOARD_OFFSET + t] >> 3) != colour) {
            ++count;
            weight += MOBILITY_SQUARE[t];
        }
    }
    return weight + KNIGHT_MOBILITY[count];
}
