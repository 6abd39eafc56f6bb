/*
 * Turns each completed iteration into a factor for the soft target. timeUseUpdate adds the gains
 * for a changed best move and a falling score, then multiplies by the cut for a settled move;
 * scaledTargetMs applies the factor. The state lives in the caller's TimeUse.
 */
#include "search/clock/time_use.h"

#include <algorithm>

TimeUse timeUseStart() { return TimeUse{0, 0, 0, 0, {}, TIME_SCALE_ONE}; }

namespace {

// The target gained for a score below the mean of the iterations before it.
i32 scoreDropGain(const TimeUse& t, i32 score) {
    if (t.scoreCount == 0) return 0;
    i64 sum = 0;
    for (int i = 0; i < t.scoreCount; ++i) sum += t.scores[i];
    const i64 mean = sum / t.scoreCount;
    // A mean of 50 and a score of 30 gain 20 * 8 = 160; a rising score gains 0.
    const i64 drop = std::clamp<i64>(mean - score, 0, SCORE_DROP_CAP);
    return static_cast<i32>(drop * SCORE_DROP_GAIN_PER_CP);
}

// The factor of a settled best move, from its share of the root's nodes.
i32 settledScale(const TimeUse& t, const IterationSignals& s) {
    if (t.heldIterations < STABLE_ITERATIONS || s.rootNodes == 0) return TIME_SCALE_ONE;
    const i64 share = static_cast<i64>(std::min(s.bestMoveNodes, s.rootNodes) * 1000 / s.rootNodes);
    if (share <= SETTLED_SHARE_FROM) return TIME_SCALE_ONE;
    // A share of 750 is halfway from 500 to 1000: half of 1024 - 614 is 205, leaving 819.
    const i64 cut =
        (share - SETTLED_SHARE_FROM) * (TIME_SCALE_ONE - SETTLED_LEAST_SCALE) / (1000 - SETTLED_SHARE_FROM);
    return static_cast<i32>(TIME_SCALE_ONE - cut);
}

void rememberScore(TimeUse& t, i32 score) {
    for (int i = SCORE_MEMORY - 1; i > 0; --i) t.scores[i] = t.scores[i - 1];
    t.scores[0] = score;
    t.scoreCount = std::min(t.scoreCount + 1, SCORE_MEMORY);
}

}  // namespace

i32 timeUseUpdate(TimeUse& t, const IterationSignals& s) {
    const i32 score = std::clamp(s.score, -SCORE_CLAMP, SCORE_CLAMP);
    const bool first = t.lastBest == 0;
    t.instability /= 2;
    if (!first && s.best != t.lastBest) t.instability += BEST_MOVE_CHANGE_WEIGHT;
    // Compares with the previous best move, so it must come before lastBest is overwritten.
    t.heldIterations = s.best == t.lastBest ? t.heldIterations + 1 : 1;
    t.lastBest = s.best;

    const i64 unsettled = TIME_SCALE_ONE +
                          static_cast<i64>(t.instability) * BEST_MOVE_CHANGE_GAIN / TIME_SCALE_ONE +
                          scoreDropGain(t, score);
    const i64 scale = unsettled * settledScale(t, s) / TIME_SCALE_ONE;
    // Stored only after scoreDropGain has run, which keeps this score out of its own mean.
    rememberScore(t, score);
    t.scale = static_cast<i32>(std::clamp<i64>(scale, TIME_SCALE_MIN, TIME_SCALE_MAX));
    return t.scale;
}

i32 scaledTargetMs(i32 targetMs, i32 budgetMs, i32 scale) {
    const i64 scaled = static_cast<i64>(std::max(targetMs, 0)) * scale / TIME_SCALE_ONE;
    return static_cast<i32>(std::clamp<i64>(scaled, 0, std::max(budgetMs, 0)));
}
