// The millisecond clock, the input poll and the time check.
#pragma once
#include "board/types.h"

// Set while the search must not read standard input (the bench).
extern bool inputPollOff;

i32 nowMs();
// Milliseconds from `since` to now, in wrapping 32-bit arithmetic.
i32 elapsedMs(i32 since);
void pollInput();
void checkTime();
// A UCI "go ponder" or "go infinite" whose search ended by itself waits here, reading
// and obeying input, until "stop" or "ponderhit" (or "quit") arrives.
void waitForStop();
