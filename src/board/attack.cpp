// Square-pair tables and the attack tests.
#include "board/attack.h"

#include <cstdlib>
#include <cstring>

#include "board/position.h"

namespace {
bool tablesBuilt = false;
}

int distance[128][128];
int direction[128][128];
AttackEntry attackTable[128][128];

void initDistanceTable() {
    std::memset(distance, 0, sizeof distance);
    for (int a = 0; a < 128; ++a)
        for (int b = 0; b < 128; ++b) {
            // The larger of file and rank gap is the number of king steps: from 0 to 35 the gaps
            // are 3 and 2, giving 3.
            const int df = std::abs((a & 7) - (b & 7));
            const int dr = std::abs((a >> 4) - (b >> 4));
            distance[a][b] = df > dr ? df : dr;
        }
}

void initDirectionTable() {
    std::memset(direction, 0, sizeof direction);
    for (int from = 0; from < 128; ++from)
        for (int i = 0; STEPS[QUEEN][i] != 0; ++i) {
            const int s = STEPS[QUEEN][i];
            // Pairs on no common line keep 0, so a pinned piece's nonzero direction can't match a
            // target off its line.
            for (int t = from + s; t >= 0 && isValidSquare(t); t += s) direction[from][t] = s;
        }
}

void initAttackTable() {
    std::memset(attackTable, 0, sizeof attackTable);
    static constexpr int KINDS[3] = {ROOK, BISHOP, KNIGHT};
    for (int i = 0; i < 128; ++i) {
        if (!isValidSquare(i)) continue;
        for (int kind : KINDS)
            for (int k = 0; STEPS[kind][k] != 0; ++k) {
                const int b = STEPS[kind][k];
                // Knight steps are repeated too, so a knight bit alone doesn't prove an attack;
                // squareAttacked also checks that one step lands on the target.
                for (int c = i + b; c >= 0 && isValidSquare(c); c += b) {
                    attackTable[i][c].bits |= static_cast<u8>(ATTACK_BIT[kind]);
                    // The step leads from source back to target: for target 0 and source 48, b is
                    // 16 and -16 is stored.
                    attackTable[i][c].step = static_cast<i8>(-b);
                }
            }
    }
    // Set here alone, so this table must be built last, or ensureAttackTables would skip the other
    // two.
    tablesBuilt = true;
}

void ensureAttackTables() {
    if (tablesBuilt) return;
    initDistanceTable();
    initDirectionTable();
    initAttackTable();
}

bool isAttacked(Square square, int byColour) { return squareAttacked(square, byColour); }

bool isInCheck(int colour) { return squareAttacked(kingSquare(colour), colour ^ 1); }

bool learnCheckState() {
    // Stores 0 or 1, replacing the negative value that means not yet known.
    pos.checkState = static_cast<i8>(squareAttacked(kingSquare(pos.side), pos.side ^ 1));
    return pos.checkState != 0;
}
