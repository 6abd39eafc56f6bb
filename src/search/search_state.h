// The SearchState record and search constants.
#pragma once
#include "board/types.h"

constexpr int MAX_PLY = 128;
constexpr int MATE_SCORE = 10000;
constexpr int MATE_BOUND = 9872;
constexpr int INFINITE_SCORE = 30000;
constexpr int ONE_PLY = 4;

struct SearchState {
    u64 nodes;
    i32 rootMovesSearched;
    Move pv[MAX_PLY][MAX_PLY];
    i32 pvLength[MAX_PLY];
    bool stop;
    i32 historyScore[128][128];
    Move killer1[MAX_PLY];
    Move killer2[MAX_PLY];
    u64 ttStores;
    // The deepest ply a node of the current iteration was entered at, quiescence included.
    i32 selDepth;
    // The depth of the last iteration the thread completed in this search.
    i32 completedPlies;
};

// The search state of the thread: each searching thread has its own.
extern constinit thread_local SearchState ss;
