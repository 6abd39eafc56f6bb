// Board geometry: step lists, square-pair tables and the attack tests.
#pragma once
#include "board/position.h"
#include "board/types.h"

// Step lists by piece code, each ended by 0.
inline constexpr int STEPS[16][9] = {
    {0},
    {15, 17, 0},
    {14, 31, 33, 18, -14, -31, -33, -18, 0},
    {17, -15, -17, 15, 0},
    {16, -16, -1, 1, 0},
    {17, -15, -17, 15, 16, -16, -1, 1, 0},
    {1, -1, 16, -16, 15, -15, 17, -17, 0},
    {0},
    {0},
    {-15, -17, 0},
    {14, 31, 33, 18, -14, -31, -33, -18, 0},
    {17, -15, -17, 15, 0},
    {16, -16, -1, 1, 0},
    {17, -15, -17, 15, 16, -16, -1, 1, 0},
    {1, -1, 16, -16, 15, -15, 17, -17, 0},
    {0},
};

inline constexpr int ATTACK_BIT[16] = {0, 0, 8, 4, 2, 0, 0, 0, 0, 0, 8, 4, 2, 0, 0, 0};
inline constexpr int SLIDER_KIND[15] = {0, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0, 1, 2, 3, 0};
// Indexed by the colour of the piece attacked.
inline constexpr int PAWN_ATTACKER_OFFSET[2][3] = {{15, 17, 0}, {-15, -17, 0}};

struct AttackEntry {
    u8 bits;
    i8 step;
};

extern int distance[128][128];
extern int direction[128][128];
extern AttackEntry attackTable[128][128];  // [target][source]

void initDistanceTable();
void initDirectionTable();
void initAttackTable();
// Builds the three tables unless they have been built already (the FEN reader's
// check test may run before start-up has built them).
void ensureAttackTables();

bool isAttacked(Square square, int byColour);
bool isInCheck(int colour);

// The attack sequence shared by isAttacked, isInCheck and make's legality test:
// pawns, then queens, rooks, bishops, knights and the king of the attacking colour.

// True when the walk from `from` by `step` over empty cells reaches `target`.
inline bool rayReaches(Square from, int step, Square target) {
    int t = from + step;
    while (t != target && cell(t) == EMPTY) t += step;
    return t == target;
}

inline bool slidersAttack(int code, int mask, Square square) {
    const AttackEntry* row = attackTable[square];
    for (int q = listFirst(code); q < 120; q = nodeNext(q)) {
        const AttackEntry e = row[q];
        if ((e.bits & mask) && rayReaches(q, e.step, square)) return true;
    }
    return false;
}

inline bool squareAttacked(Square square, int by) {
    const int base = by * 8;
    const int* row = PAWN_ATTACKER_OFFSET[by ^ 1];
    if (cell(square + row[0]) == base + PAWN || cell(square + row[1]) == base + PAWN) return true;
    if (slidersAttack(base + QUEEN, 6, square)) return true;
    if (slidersAttack(base + ROOK, 2, square)) return true;
    if (slidersAttack(base + BISHOP, 4, square)) return true;
    for (int n = listFirst(base + KNIGHT); n < 120; n = nodeNext(n)) {
        const AttackEntry e = attackTable[square][n];
        if ((e.bits & 8) && n + e.step == square) return true;
    }
    const int k = listFirst(base + KING);
    const AttackEntry e = attackTable[square][k];
    return (e.bits & 6) && k + e.step == square;
}

// isInCheck(pos.side), remembered in pos.checkState until the Position changes.
// Learns pos.checkState; kept out of line, so its callers stay small.
bool learnCheckState();
inline bool sideToMoveInCheck() { return pos.checkState < 0 ? learnCheckState() : pos.checkState != 0; }
