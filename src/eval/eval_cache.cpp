/*
 * Looks up the position's score in this thread's table and runs evaluate() only on a miss.
 */
#include "eval/eval_cache.h"

#include "board/position.h"
#include "board/types.h"
#include "eval/evaluate.h"

alignas(64) constinit thread_local u64 evalCache[EVAL_CACHE_ENTRIES]{};

int cachedEvaluate() {
    u64& e = *evalCacheEntry(pos.hashKey, pos.side);
    const u64 field = e & EVAL_CACHE_SCORE_MASK;
    // An empty word would match a key whose upper 48 bits are zero, so the field is tested too.
    if (((e ^ pos.hashKey) & ~EVAL_CACHE_SCORE_MASK) == 0 && field != 0)
        return static_cast<int>(field) - EVAL_CACHE_SCORE_BIAS;
    const int score = evaluate();
    const int biased = score + EVAL_CACHE_SCORE_BIAS;
    // A score of -32768 would be stored as 0, the mark of an empty entry.
    if (biased > 0 && static_cast<u64>(biased) <= EVAL_CACHE_SCORE_MASK)
        e = (pos.hashKey & ~EVAL_CACHE_SCORE_MASK) | static_cast<u64>(biased);
    return score;
}
