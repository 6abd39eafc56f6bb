// Time allocation for the UCI "go": from the clock fields of the command to
// the hard limit and the soft target of the search.
#pragma once
#include "board/types.h"

struct GoClock {
    i32 time;        // time left for the side to move, ms
    i32 inc;         // its increment per move, ms
    i32 movesToGo;   // 0: the rest of the game
    i32 moveTime;    // 0: none given
    bool timeGiven;  // the side to move's clock value was sent
};

struct TimeLimits {
    i32 budgetMs;  // hard limit
    i32 targetMs;  // soft target
    bool fixedTime;
};

// Largest safety margin kept back from the clock, and the share of the time
// left that it amounts to when that is less: margin = clamp(time / 5, 1, 100).
constexpr i32 CLOCK_MARGIN_MS = 100;
constexpr i32 CLOCK_MARGIN_DIVISOR = 5;
// Any limit worked out from the clock gives the search at least this much.
constexpr i32 MIN_BUDGET_MS = 1;

// Reads the number of one "go" field into value. False, value unchanged,
// when the keyword is missing or no number stands after it.
bool goField(const char* args, const char* keyword, i32& value);

// Reads the clock fields of a "go" command for the side to move (0 white,
// 1 black). Each keyword is looked for anywhere in args, its number read as
// a signed decimal right after the keyword and one separator; a field that
// is missing or has no number there reads as 0.
GoClock readGoClock(const char* args, int side);

// The soft target is scaled by 80/128 in 32-bit arithmetic; no target is
// larger than this (about seven hours).
constexpr i32 MAX_TARGET_MS = INT32_MAX / 80;

// previousTargetMs is kept as the target when "movetime" decides the limits.
// overheadMs (the "Move Overhead" option) is taken off the time left before the
// clock is shared out, for the time the moves spend on their way to the clock.
TimeLimits uciTimeLimits(const GoClock& clock, i32 previousTargetMs, i32 overheadMs = 0);
