// A small cache of recent evaluations for the search.
#pragma once

#include "board/types.h"

struct EvalCacheEntry {
    u64 key;
    i32 score;
    i32 sideMark;  // the side to move + 1; 0 for an empty entry
};
constexpr int EVAL_CACHE_ENTRIES = 1 << 16;  // 1 MB, indexed by the low bits of the key
extern EvalCacheEntry evalCache[EVAL_CACHE_ENTRIES];

// Starts loading the entry of a key (a position about to be evaluated).
[[gnu::always_inline]] inline void evalCachePrefetch(u64 key) {
    __builtin_prefetch(&evalCache[key & (EVAL_CACHE_ENTRIES - 1)]);
}

// evaluate() of the Position, answered from the cache when the same position
// (same hash key and side to move) was evaluated lately. The score depends on
// nothing but the board and the side to move, so the answer is always
// evaluate()'s own; only positions whose hash key stands for their board (set
// from FEN, then changed by make, unmake and the null move) may be asked.
int cachedEvaluate();
