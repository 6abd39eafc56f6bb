// Root search and its output.
#pragma once
#include "board/types.h"

constexpr int PV_TEXT_SIZE = 1024;  // room for 128 moves of 6 characters and the NUL

extern u32 ttPvLine[128];
// Set while a search must print nothing (the bench).
extern bool searchOutputOff;

int rootSearch(int alpha, int beta, int depth);
// The report of a new best root move: the UCI "info" line with the PV text, or the
// console line (none for a one-move line).
void printNewBest(int score, int depth);
int buildPvText(char* buffer, int plies);
void extendPvFromTt(int& count);
