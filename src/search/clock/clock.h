// The millisecond clock of a search and its hard time limit.
#pragma once
#include "board/types.h"

// When the running search started: its clock. "ponderhit" restarts it when the
// search's limits say so.
extern i32 searchStartMs;

i32 nowMs();
// Milliseconds from `since` to now, in wrapping 32-bit arithmetic.
i32 elapsedMs(i32 since);
// Raises the search's stop flag once its hard limit has passed.
void checkTime();
