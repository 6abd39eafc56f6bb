// Root search and its output.
#pragma once

// Set while a search must print nothing (the bench).
extern bool searchOutputOff;

int rootSearch(int alpha, int beta, int depth);
// The report of a new best root move: the UCI "info" line with the PV text, or the
// console line (none for a one-move line).
void printNewBest(int score, int depth);
