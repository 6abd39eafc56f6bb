#include "board/castle_general.h"

namespace {

// Whether each square from a to b (either order) is empty or holds one of the two castlers.
bool spanFree(int a, int b, int king, int rook) {
    const int low = a < b ? a : b;
    const int high = a < b ? b : a;
    for (int sq = low; sq <= high; ++sq)
        if (cell(sq) != EMPTY && sq != king && sq != rook) return false;
    return true;
}

}  // namespace

bool generalCastleOpen(int right, int side) {
    const GeneralCastle c = generalCastle(right, side);
    if (cell(c.rookFrom) != side * 8 + ROOK) return false;
    return spanFree(c.kingFrom, c.kingTo, c.kingFrom, c.rookFrom) &&
           spanFree(c.rookFrom, c.rookTo, c.kingFrom, c.rookFrom);
}
