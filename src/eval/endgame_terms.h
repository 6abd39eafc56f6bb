// Terms proper to the endgame evaluator: trading down when ahead, the pawnless
// draws and the guide that drives a lone king into the right corner against
// king, bishop and knight.
#pragma once
#include "board/attack.h"
#include "board/position.h"
#include "eval/endgame_weights.h"
#include "eval/side_view.h"
#include "eval/square_tables.h"

// The side that is ahead in pieces or in pawns loses a little for every piece
// left, so it likes exchanges. Both sides can pay at once.
inline int tradeDownPenalty(int colour) {
    const int other = colour ^ 1;
    const bool ahead = pos.pieceMaterial[colour] > pos.pieceMaterial[other] ||
                       pos.pawnMaterial[colour] > pos.pawnMaterial[other];
    return ahead ? TRADE_DOWN_WEIGHT * (pos.pieceCount[WHITE] + pos.pieceCount[BLACK]) : 0;
}

// Pawnless material balances that cannot be won: at most a minor piece or two
// knights each (but a rook against less is played on), rook against rook, and
// equal pairs of knight and bishop, two bishops or two rooks.
inline bool isPawnlessDraw() {
    if (pos.pawnCount != 0) return false;
    const int wm = pos.pieceMaterial[WHITE];
    const int bm = pos.pieceMaterial[BLACK];
    if (wm < MINOR_LIMIT && bm < MINOR_LIMIT) {
        if (wm == ONE_ROOK || bm == ONE_ROOK) return wm == ONE_ROOK && bm == ONE_ROOK;
        return true;
    }
    return wm == bm && (wm == KBN_MATERIAL || wm == TWO_BISHOPS || wm == TWO_ROOKS);
}

// Correction for the side strong (colour), with king, bishop and knight against
// the bare king on loneKing: the nearer corner of the bishop's colour pulls,
// distance from the centre square pushes (e4 for white, its mirror e5 for black).
inline int kbnGuide(int loneKing, int bishop, int strong) {
    constexpr int A1 = sqOf(0, 0), H1 = sqOf(7, 0), A8 = sqOf(0, 7), H8 = sqOf(7, 7);
    constexpr int CENTRE[2] = {sqOf(4, 3), sqOf(4, 4)};
    const int* d = distance[loneKing];
    const int corner =
        SQUARE_COLOUR[bishop] == 0 ? (d[A8] < d[H1] ? d[A8] : d[H1]) : (d[A1] < d[H8] ? d[A1] : d[H8]);
    return -KBN_CORNER_WEIGHT * corner + KBN_CENTRE_WEIGHT * d[CENTRE[strong]];
}

// King, bishop and knight against the bare king can only mate in a corner of
// the bishop's colour; without the guide the search finds no way there.
template <int C>
inline int kbnMatingGuide(int enemyKing) {
    if (pos.pawnCount != 0 || pos.pieceMaterial[C] != KBN_MATERIAL || pos.pieceMaterial[C ^ 1] != 0) return 0;
    return kbnGuide(enemyKing, listFirst(pieceCode(C, BISHOP)), C);
}
