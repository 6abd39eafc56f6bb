// Root search and its output.
#pragma once

#include "board/types.h"
#include "search/score_bound.h"

// Set while a search must print nothing (the bench).
extern constinit thread_local bool searchOutputOff;
// Set while the root must not print its new best moves (a multi-line search
// prints its lines once each depth is done).
extern constinit thread_local bool newBestOutputOff;

// The most lines a multi-line search reports.
constexpr int MAX_MULTI_PV = 64;
// Root moves the next root searches leave out: the lines already found at the
// current depth of a multi-line search.
extern constinit thread_local Move rootExcluded[MAX_MULTI_PV];
extern constinit thread_local int rootExcludedCount;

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
