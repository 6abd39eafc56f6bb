// Scoring a played move against the graded SAN list of an EPD "c0" comment,
// e.g. "Nf3=10, Ng5=3".
#pragma once
#include "board/types.h"

// Points of the graded list entry that matches the first move played since
// the position was set up (history[0]), or 0.
int epdScoreMove(const char* list);
// The same for a given move and the piece code that made it.
int epdScoreMoveFor(const char* list, Move move, int moved);
