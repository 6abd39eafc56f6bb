#include "eval/development.h"

#include "board/position.h"

namespace {
constexpr int CENTRE_PAWN_E_HOME = -15;
constexpr int CENTRE_PAWN_D_HOME = -14;
constexpr int QUEEN_KNIGHT_HOME = -11;
constexpr int KING_KNIGHT_HOME = -12;
constexpr int QUEEN_BISHOP_HOME = -9;
constexpr int KING_BISHOP_HOME = -10;
constexpr int QUEEN_OUT_EARLY = -12;
constexpr int QUEEN_HOME_DEVELOPED = 2;

// Rank 0 for white, rank 7 for black; pawns one rank in front of it.
int development(int colour) {
    const int base = colour * 8;
    const int home = colour == WHITE ? 0 : 7;
    const int pawnRank = colour == WHITE ? 1 : 6;
    int d = 0;
    if (cell(sqOf(4, pawnRank)) == base + PAWN) d += CENTRE_PAWN_E_HOME;
    if (cell(sqOf(3, pawnRank)) == base + PAWN) d += CENTRE_PAWN_D_HOME;

    bool minorsHome = false;
    if (cell(sqOf(1, home)) == base + KNIGHT) d += QUEEN_KNIGHT_HOME, minorsHome = true;
    if (cell(sqOf(6, home)) == base + KNIGHT) d += KING_KNIGHT_HOME, minorsHome = true;
    if (cell(sqOf(2, home)) == base + BISHOP) d += QUEEN_BISHOP_HOME, minorsHome = true;
    if (cell(sqOf(5, home)) == base + BISHOP) d += KING_BISHOP_HOME, minorsHome = true;

    const bool queenHome = cell(sqOf(3, home)) == base + QUEEN;
    if (minorsHome) {
        if (!queenHome) d += QUEEN_OUT_EARLY;
    } else if (queenHome) {
        d += QUEEN_HOME_DEVELOPED;
    }
    return d;
}
}  // namespace

int developmentWhite() { return development(WHITE); }
int developmentBlack() { return development(BLACK); }
