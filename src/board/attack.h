// Board geometry: step lists, square-pair tables and the attack tests.
#pragma once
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

bool isAttacked(int square, int byColour);
bool isInCheck(int colour);
