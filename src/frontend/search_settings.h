// What the next search is set to, kept from one search to the next: the depth
// and time limits the console's "sd" and "st" set (and the EPD run's time per
// position), the side the console engine plays, and what a UCI "go" leaves for
// the next one (its limits, among them the soft target that a "go movetime"
// keeps).
#pragma once
#include "board/types.h"

struct SearchSettings {
    i32 engineSide;
    i32 maxDepth;  // 0: no depth limit
    u8 noTimeLimit;
    i32 timeBudgetMs;  // the hard limit
    i32 timeTargetMs;  // the soft target
    u8 fixedTime;      // the budget is the whole time: no soft target
};

// The start values: no depth limit, a 50 s budget and a 30 s soft target.
constexpr i32 START_TIME_BUDGET_MS = 50000;
constexpr i32 START_TIME_TARGET_MS = 30000;

extern SearchSettings searchSettings;
