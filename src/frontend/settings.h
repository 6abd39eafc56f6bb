// EngineSettings: what the front end tells the search.
#pragma once
#include "board/types.h"

struct EngineSettings {
    i32 uciMode;
    u8 noTimeLimit;
    i32 engineSide;
    i64 hashBytes;
    i64 hashEntryMask;
    i64 pawnHashBytes;
    i64 pawnHashMask;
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
};

extern EngineSettings settings;

inline constexpr const char* ENGINE_NAME = "Quolm";
inline constexpr const char* ENGINE_VERSION = "0.2.1 QZ";
