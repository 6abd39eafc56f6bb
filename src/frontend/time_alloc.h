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
    u32 pollNodes;  // nodes between two looks of the search at its input and clock
};

// Largest safety margin kept back from the clock for "movetime", and the share of
// the time left that it amounts to when that is less: clamp(time / 5, 1, 100).
constexpr i32 CLOCK_MARGIN_MS = 100;
constexpr i32 CLOCK_MARGIN_DIVISOR = 5;
// A limit that comes out at this or less (a clock with nothing left to give)
// stops the search at its first poll, after MIN_POLL_NODES nodes: the quickest
// answer the engine has, and it still names a move.
constexpr i32 MIN_BUDGET_MS = 0;

// Kept in hand on a clock, on top of the Move Overhead of this move and of the
// moves still to come: no search is planned into it. It takes up what a busy
// machine now and then adds to the time a move costs outside the engine (the
// engine waiting to be scheduled before it reads "go" and the interface after
// "bestmove"), so that one such move does not lose the game.
constexpr i32 CLOCK_RESERVE_MS = 50;
// The moves a clock is shared out over when the interface gives no moves to go:
// sudden death, and a clock with an increment. Fewer when the overheads of that
// many moves beyond their increments would leave the clock too little to search
// with: only the moves it can pay an overhead and as long a search for.
constexpr i32 PLAN_MOVES_SUDDEN_DEATH = 40;
constexpr i32 PLAN_MOVES_WITH_INCREMENT = 30;
// With moves to go the target plans for this many moves more than are left in
// the period, so that the period ends with a few per cent of its time in hand.
constexpr i32 PERIOD_SPARE_MOVES = 3;
// The hard limit is at most this many times the target.
constexpr i32 HARD_TARGET_RATIO = 5;

// How often a search on a clock looks at its input and clock: every budget /
// POLL_BUDGET_SHARE at a million nodes a second, in a power of two between
// MIN_POLL_NODES and MAX_POLL_NODES nodes, so that even on a slow machine it
// stops within a millisecond or so of its hard limit.
constexpr u32 MIN_POLL_NODES = 256;
constexpr u32 MAX_POLL_NODES = 1024;
constexpr i32 POLL_BUDGET_SHARE = 16;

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

// Nodes between two polls of a search with this hard limit.
u32 pollNodesFor(i32 budgetMs);

// previousTargetMs is kept as the target when "movetime" decides the limits.
// overheadMs (the "Move Overhead" option) is the time a move costs outside the
// engine, on its way to and from the interface's clock: it is taken off the time
// left for this move, and charged to each of the moves planned after it.
TimeLimits uciTimeLimits(const GoClock& clock, i32 previousTargetMs, i32 overheadMs = 0);
