// EPD test-suite runner and the perft-file runner.
#pragma once
#include <cstdio>

#include "board/types.h"

// Seconds per position when none (or no sensible number) is set.
constexpr int EPD_DEFAULT_SECONDS = 10;
constexpr int EPD_FULL_MARK = 10;

void epdRun(std::FILE* file, int seconds);
bool epdTest(const char* fileName);
// Points of the graded list entry that matches the first move played since
// the position was set up (history[0]), or 0.
int epdScoreMove(const char* list);
// The same for a given move and the piece code that made it.
int epdScoreMoveFor(const char* list, u32 move, int moved);
