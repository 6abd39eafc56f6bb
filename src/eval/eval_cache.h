// A small cache of recent evaluations for the search.
#pragma once

#include "board/types.h"

// One entry is one 64-bit word. The low EVAL_CACHE_KEY_BITS bits of the key and
// the side to move choose the entry (the two sides of a key share a cache line);
// the word holds the rest of the key in its own bit places and, in the low 16
// bits, the score plus EVAL_CACHE_SCORE_BIAS. A score field of 0 marks an empty
// entry, so a cleared cache is all zeros; a score outside the field's range
// (none is, in practice) is simply not cached.
constexpr int EVAL_CACHE_KEY_BITS = 16;
constexpr int EVAL_CACHE_ENTRIES = 2 << EVAL_CACHE_KEY_BITS;  // 1 MB
constexpr u64 EVAL_CACHE_SCORE_MASK = 0xFFFF;
constexpr int EVAL_CACHE_SCORE_BIAS = 0x8000;
static_assert((u64{1} << EVAL_CACHE_KEY_BITS) - 1 == EVAL_CACHE_SCORE_MASK,
              "the score field takes the place of the key bits that the index holds");
// Each thread has a cache of its own.
extern constinit thread_local u64 evalCache[EVAL_CACHE_ENTRIES];

[[gnu::always_inline]] inline u64* evalCacheEntry(u64 key, int side) {
    return &evalCache[(key & EVAL_CACHE_SCORE_MASK) << 1 | static_cast<u64>(side & 1)];
}

// Starts loading the entries of a key (a position about to be evaluated, with
// either side to move).
[[gnu::always_inline]] inline void evalCachePrefetch(u64 key) { __builtin_prefetch(evalCacheEntry(key, 0)); }

// evaluate() of the Position, answered from the cache when the same position
// (same hash key and side to move) was evaluated lately. The score depends on
// nothing but the board and the side to move, so the answer is always
// evaluate()'s own; only positions whose hash key stands for their board (set
// from FEN, then changed by make, unmake and the null move) may be asked.
int cachedEvaluate();
