// Root search and its output.
#pragma once
#include "board/types.h"

extern u32 ttPvLine[128];

int rootSearch(int alpha, int beta, int depth);
int buildPvText(char* buffer, int plies);
void extendPvFromTt(int& count);
