// Pawn structure, passed pawns.
#pragma once

struct PawnScores {
    int white;
    int black;
};

PawnScores pawnStructureScores();
int pawnStructureWhite(int square);
int pawnStructureBlack(int square);
bool isPassed(int colour, int square);
int passedPawnEndgameWhite(int square);
int passedPawnEndgameBlack(int square);
