// The millisecond clock, the input poll and the time check.
#pragma once
#include "board/types.h"

i32 nowMs();
void pollInput();
void checkTime();
