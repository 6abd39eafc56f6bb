// EngineSettings: what the front end tells the search, how large the hash tables
// are and whether the book is used. One record for the process; its start values
// live with the front end (frontend/settings.cpp), and so do the commands that
// change them. It sits in the lowest layer so that every layer can read it.
#pragma once
#include "board/types.h"

// The hash tables are sized in MB of 1048576 bytes.
inline constexpr i64 MB = 1048576;
// The large page of the system's memory (x86): the hash tables and the perft
// table are probed at random, and in large pages a probe seldom misses the
// address translation cache as well.
inline constexpr u64 LARGE_PAGE = 2 * MB;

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
