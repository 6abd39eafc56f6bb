#include "eval/development.h"

#include "board/position.h"
#include "eval/side_view.h"

namespace {
constexpr int CENTRE_PAWN_E_HOME = -15;
constexpr int CENTRE_PAWN_D_HOME = -14;
constexpr int QUEEN_KNIGHT_HOME = -11;
constexpr int KING_KNIGHT_HOME = -12;
constexpr int QUEEN_BISHOP_HOME = -9;
constexpr int KING_BISHOP_HOME = -10;
constexpr int QUEEN_OUT_EARLY = -12;
constexpr int QUEEN_HOME_DEVELOPED = 2;
}  // namespace

// Each piece still on its home square costs what it would gain by coming out;
// the queen is wanted at home until the minors have left.
int development(int colour) {
    const int home = relativeRank(colour, 0);
    const int pawnRank = relativeRank(colour, 1);
    int d = 0;
    if (cell(sqOf(4, pawnRank)) == pieceCode(colour, PAWN)) d += CENTRE_PAWN_E_HOME;
    if (cell(sqOf(3, pawnRank)) == pieceCode(colour, PAWN)) d += CENTRE_PAWN_D_HOME;

    bool minorsHome = false;
    if (cell(sqOf(1, home)) == pieceCode(colour, KNIGHT)) d += QUEEN_KNIGHT_HOME, minorsHome = true;
    if (cell(sqOf(6, home)) == pieceCode(colour, KNIGHT)) d += KING_KNIGHT_HOME, minorsHome = true;
    if (cell(sqOf(2, home)) == pieceCode(colour, BISHOP)) d += QUEEN_BISHOP_HOME, minorsHome = true;
    if (cell(sqOf(5, home)) == pieceCode(colour, BISHOP)) d += KING_BISHOP_HOME, minorsHome = true;

    const bool queenHome = cell(sqOf(3, home)) == pieceCode(colour, QUEEN);
    if (minorsHome) {
        if (!queenHome) d += QUEEN_OUT_EARLY;
    } else if (queenHome) {
        d += QUEEN_HOME_DEVELOPED;
    }
    return d;
}
