/*
 * Scores a position with many pieces on the board, signed for the side to move. The pawn structure
 * opens one sum for each side. Walks over the piece lists add square values, the pieces' own terms
 * and the squares they reach, then the pair, king and development terms follow. Material comes in
 * only at the end, in sideScore.
 */
#include "board/position.h"
#include "eval/development.h"
#include "eval/evaluate.h"
#include "eval/king_shield.h"
#include "eval/material.h"
#include "eval/mobility.h"
#include "eval/pawn_weights.h"
#include "eval/pawns.h"
#include "eval/piece_terms.h"
#include "eval/square_tables.h"

// No draw test is needed: evaluate() comes here above 2650 of piece material, and the heaviest
// pawnless draw, two rooks each, holds 2000.
int evaluateMiddlegame() {
    const PawnScores structure = pawnStructureScores();
    int w = structure.white;
    int b = structure.black;
    const int whiteKing = kingSquare(WHITE);
    const int blackKing = kingSquare(BLACK);

    for (int s = listFirst(WHITE * 8 + PAWN); s < 120; s = nodeNext(s)) {
        w += PAWN_PST[WHITE][s];
        if (isPassed(WHITE, s)) w += PASSED_PAWN_MIDDLEGAME;
    }
    for (int s = listFirst(BLACK * 8 + PAWN); s < 120; s = nodeNext(s)) {
        b += PAWN_PST[BLACK][s];
        if (isPassed(BLACK, s)) b += PASSED_PAWN_MIDDLEGAME;
    }

    for (int s = listFirst(WHITE * 8 + QUEEN); s < 120; s = nodeNext(s))
        w += QUEEN_PST[WHITE][s] + queenSeventhWhite(s, blackKing) + queenMobility(s, WHITE);
    for (int s = listFirst(BLACK * 8 + QUEEN); s < 120; s = nodeNext(s))
        b += QUEEN_PST[BLACK][s] + queenSeventhBlack(s, whiteKing) + queenMobility(s, BLACK);

    for (int s = listFirst(WHITE * 8 + ROOK); s < 120; s = nodeNext(s))
        w += ROOK_PST[WHITE][s] + rookBonusWhite(s, whiteKing) + rookMobility(s, WHITE);
    for (int s = listFirst(BLACK * 8 + ROOK); s < 120; s = nodeNext(s))
        b += ROOK_PST[BLACK][s] + rookBonusBlack(s, blackKing) + rookMobility(s, BLACK);

    for (int s = listFirst(WHITE * 8 + BISHOP); s < 120; s = nodeNext(s))
        w += BISHOP_PST[WHITE][s] + bishopTermWhite(s) + bishopMobility(s, WHITE);
    for (int s = listFirst(BLACK * 8 + BISHOP); s < 120; s = nodeNext(s))
        b += BISHOP_PST[BLACK][s] + bishopTermBlack(s) + bishopMobility(s, BLACK);

    for (int s = listFirst(WHITE * 8 + KNIGHT); s < 120; s = nodeNext(s))
        w += KNIGHT_PST[WHITE][s] + knightOutpostWhite(s) + knightMobility(s, WHITE);
    for (int s = listFirst(BLACK * 8 + KNIGHT); s < 120; s = nodeNext(s))
        b += KNIGHT_PST[BLACK][s] + knightOutpostBlack(s) + knightMobility(s, BLACK);

    w += pairAndPawnAdjust(WHITE);
    b += pairAndPawnAdjust(BLACK);

    w += KING_PST[WHITE][whiteKing] + kingShieldWhite(whiteKing);
    b += KING_PST[BLACK][blackKing] + kingShieldBlack(blackKing);

    // From 2651 to 5837 the other middlegame terms still count, but pieces at home cost nothing
    // more.
    if (pos.pieceMaterialSum >= DEVELOPMENT_MATERIAL) {
        w += developmentWhite();
        b += developmentBlack();
    }
    // With equal material, w = 30 and b = 10 give 20 for white to move and -20 for black.
    return sideScore(w, b);
}
