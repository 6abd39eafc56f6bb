/*
 * Scores a position with few pieces left, from the view of the side to move. A pawnless draw ends
 * the work at once. Otherwise each side gathers its terms in a sum of its own, w or b, where a
 * bonus is positive for its owner. Pawn structure starts the sums, the piece lists, kings, trading
 * and the mating guide follow, and sideScore brings in material and the sign.
 */
#include "board/position.h"
#include "eval/endgame_terms.h"
#include "eval/evaluate.h"
#include "eval/material.h"
#include "eval/pawns.h"
#include "eval/piece_terms.h"
#include "eval/square_tables.h"

int evaluateEndgame() {
    // A draw is 0 from either side, with nothing else to add.
    if (isPawnlessDraw()) return 0;

    const PawnScores structure = pawnStructureScores();
    int w = structure.white;
    int b = structure.black;
    const int whiteKing = kingSquare(WHITE);
    const int blackKing = kingSquare(BLACK);

    // The last square of the 0x88 board is 119 (h8), so a value of 120 or more ends a list.
    for (int s = listFirst(WHITE * 8 + PAWN); s < 120; s = nodeNext(s)) {
        w += PAWN_PST_EG[WHITE][s];
        if (isPassed(WHITE, s)) w += passedPawnEndgameWhite(s);
    }
    for (int s = listFirst(BLACK * 8 + PAWN); s < 120; s = nodeNext(s)) {
        b += PAWN_PST_EG[BLACK][s];
        if (isPassed(BLACK, s)) b += passedPawnEndgameBlack(s);
    }

    for (int s = listFirst(WHITE * 8 + QUEEN); s < 120; s = nodeNext(s))
        w += QUEEN_PST[WHITE][s] + queenSeventhWhite(s, blackKing);
    for (int s = listFirst(BLACK * 8 + QUEEN); s < 120; s = nodeNext(s))
        b += QUEEN_PST[BLACK][s] + queenSeventhBlack(s, whiteKing);

    // The rook term is given its own king, the queen term above the enemy's.
    for (int s = listFirst(WHITE * 8 + ROOK); s < 120; s = nodeNext(s))
        w += ROOK_PST[WHITE][s] + rookBonusWhite(s, whiteKing);
    for (int s = listFirst(BLACK * 8 + ROOK); s < 120; s = nodeNext(s))
        b += ROOK_PST[BLACK][s] + rookBonusBlack(s, blackKing);

    for (int s = listFirst(WHITE * 8 + BISHOP); s < 120; s = nodeNext(s))
        w += BISHOP_PST[WHITE][s] + bishopTermWhite(s);
    for (int s = listFirst(BLACK * 8 + BISHOP); s < 120; s = nodeNext(s))
        b += BISHOP_PST[BLACK][s] + bishopTermBlack(s);

    for (int s = listFirst(WHITE * 8 + KNIGHT); s < 120; s = nodeNext(s))
        w += KNIGHT_PST[WHITE][s] + knightOutpostWhite(s);
    for (int s = listFirst(BLACK * 8 + KNIGHT); s < 120; s = nodeNext(s))
        b += KNIGHT_PST[BLACK][s] + knightOutpostBlack(s);

    w += pairAndPawnAdjust(WHITE);
    b += pairAndPawnAdjust(BLACK);

    w += KING_PST_EG[whiteKing];
    b += KING_PST_EG[blackKing];

    const TradeDown trade = tradeDown();
    w -= trade.white;
    b -= trade.black;

    if (pos.pawnCount == 0) {
        // 646 is a bishop of 325 and a knight of 321 (two bishops make 650, two knights 642), so
        // the strong side has a bishop to look up.
        if (pos.pieceMaterial[WHITE] == KBN_MATERIAL && pos.pieceMaterial[BLACK] == 0)
            w += kbnGuide(blackKing, listFirst(WHITE * 8 + BISHOP), WHITE);
        else if (pos.pieceMaterial[BLACK] == KBN_MATERIAL && pos.pieceMaterial[WHITE] == 0)
            b += kbnGuide(whiteKing, listFirst(BLACK * 8 + BISHOP), BLACK);
    }
    return sideScore(w, b);
}
