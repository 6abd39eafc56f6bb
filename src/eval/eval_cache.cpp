#include "eval/eval_cache.h"

#include "board/position.h"
#include "board/types.h"
#include "eval/evaluate.h"

EvalCacheEntry evalCache[EVAL_CACHE_ENTRIES];

int cachedEvaluate() {
    EvalCacheEntry& e = evalCache[pos.hashKey & (EVAL_CACHE_ENTRIES - 1)];
    if (e.key == pos.hashKey && e.sideMark == pos.side + 1) return e.score;
    const int score = evaluate();
    e = {pos.hashKey, score, pos.side + 1};
    return score;
}
