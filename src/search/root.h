// Root search and its output.
#pragma once

#include "board/types.h"
#include "search/score_bound.h"

int rootSearch(int alpha, int beta, int depth);
// The report of a new best root move: the UCI "info" line with the PV text, or the
// console line (none for a one-move line).
void printNewBest(int score, int depth, ScoreBound bound = ScoreBound::Exact);
// The UCI "info" line of the current principal variation; multipv 0 prints no
// "multipv" field.
void printUciLine(int multipv, int score, ScoreBound bound, int depth);
// The same with the PV text already built (plies: the iteration depth in plies).
void printUciLineText(int multipv, int score, ScoreBound bound, int plies, int selDepth, const char* text);
// The console score line: depth, nodes, the score in pawns from White's side and
// the line.
void printConsoleLine(int score, int depth, ScoreBound bound, u64 nodes);

// Milliseconds since the search started, and nodes per second.
struct SearchSpeed {
    i32 elapsed;
    unsigned long long nps;
};
SearchSpeed searchSpeed();
