// The EPD test-suite runner: each position searched, the move played scored
// against its graded list or its best moves and moves to avoid.
#pragma once
#include <cstdio>

#include "board/types.h"

// Seconds per position when none (or no sensible number) is set.
constexpr int EPD_DEFAULT_SECONDS = 10;

void epdRun(std::FILE* file, int seconds);
