// EngineSettings: what the front end tells the search (the protocol, the time
// and depth limits, the lines to report, the strength limit) and whether the
// book is used. One record for the process, owned by the search, with its start
// values (search/settings.cpp); the front end's commands and options change it.
// The tables keep their own sizes (search/tt.h, eval/pawn_hash.h).
#pragma once
#include "board/memory.h"
#include "board/types.h"

struct EngineSettings {
    i32 uciMode;
    u8 noTimeLimit;
    i32 engineSide;
    i32 maxDepth;
    i32 timeBudgetMs;
    i32 timeTargetMs;
    u8 fixedTime;
    i32 searchStartMs;
    i32 aspirationWindow;
    u8 resetTimerOnPonderhit;
    u8 bookEnabled;
    // The UCI "go" asked for "ponder" or "infinite": a search that ends by itself
    // before "stop" (or "ponderhit") holds its "bestmove" until one arrives.
    u8 waitForStop;
    // UCI options beyond the table sizes: the number of root lines reported,
    // the playing-strength limit and its rating, and the time kept back from
    // the clock for the link to the interface.
    i32 multiPv;
    u8 limitStrength;
    i32 uciElo;
    i32 moveOverheadMs;
    // The "Ponder" option: whether the interface means to ask for ponder searches.
    // The engine ponders whenever a "go ponder" asks, so nothing else reads it.
    u8 ponderOption;
};

extern EngineSettings settings;
