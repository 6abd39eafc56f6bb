// Pseudo-legal move generation, captures for quiescence, and check evasions.
#pragma once
#include "moves/move.h"

int generateMoves(ScoredMove* list);
int generateCaptures(ScoredMove* list);
int generateEvasions(ScoredMove* list);
bool isLegalAfter(Square from, Square to, Square kingSq, int byColour);
