// The "bench" command: a fixed set of positions searched to a fixed depth.
#pragma once
#include "board/types.h"

// Depth in plies of every bench search.
constexpr int BENCH_DEPTH = 7;
// Number of built-in bench positions.
extern const int BENCH_POSITION_COUNT;
// The built-in positions as FEN texts.
extern const char* const BENCH_POSITIONS[];

// Clears the tables, searches every built-in position to depth plies and prints
// "N nodes M nps". Returns N; at BENCH_DEPTH it is the engine's signature. The game
// position, the limits of the last search (activeLimits) and the killers are as
// before; the hash tables are left cleared.
u64 runBench(int depth = BENCH_DEPTH);
