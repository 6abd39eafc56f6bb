#include "eval/eval_cache.h"

#include "board/position.h"
#include "board/types.h"
#include "eval/evaluate.h"

namespace {

struct EvalCacheEntry {
    u64 key;
    i32 score;
    i32 sideMark;  // the side to move + 1; 0 for an empty entry
};
constexpr int EVAL_CACHE_ENTRIES = 1 << 16;  // 1 MB, indexed by the low bits of the key
EvalCacheEntry evalCache[EVAL_CACHE_ENTRIES];

}  // namespace

int cachedEvaluate() {
    EvalCacheEntry& e = evalCache[pos.hashKey & (EVAL_CACHE_ENTRIES - 1)];
    if (e.key == pos.hashKey && e.sideMark == pos.side + 1) return e.score;
    const int score = evaluate();
    e = {pos.hashKey, score, pos.side + 1};
    return score;
}
