// Root search and its output.
#pragma once
#include "board/types.h"
#include "search/search_state.h"

constexpr int PV_TEXT_SIZE = 1024;  // room for 128 moves of 6 characters and the NUL

extern u32 ttPvLine[128];
// Set while a search must print nothing (the bench).
extern bool searchOutputOff;

int rootSearch(int alpha, int beta, int depth);
// The report of a new best root move: the UCI "info" line with the PV text, or the
// console line (none for a one-move line).
void printNewBest(int score, int depth);
// The moves of the line to report: the PV table's line, or the table walk from its
// first move when that line is shorter than plies (the iteration depth), or shorter
// than reach (the plies to a mate the score announces, 0 for other scores) and the
// walk goes further. Returns the number of moves; line points at them.
int lineToReport(const u32*& line, int plies, int reach);
int buildPvText(char* buffer, int plies, int reach = 0);
// The plies from the root to the mate a score announces, 0 for a score that is no mate.
constexpr int matePlies(int score) {
    const int a = score < 0 ? -score : score;
    return a >= MATE_BOUND ? MATE_SCORE - a : 0;
}
void extendPvFromTt(int& count);
