#include "search/clock/time_use.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr Move A = 0x1234;
constexpr Move B = 0x2345;
constexpr Move C = 0x3456;

// An iteration whose best move takes `sharePermille` of the root's nodes.
IterationSignals iteration(Move best, i32 score, u64 sharePermille = 400) {
    return {best, score, sharePermille * 1000, 1000000};
}

i32 scaleAfter(const std::vector<IterationSignals>& iterations) {
    TimeUse t = timeUseStart();
    i32 scale = t.scale;
    for (const IterationSignals& s : iterations) scale = timeUseUpdate(t, s);
    EXPECT_EQ(scale, t.scale);
    return scale;
}

struct ScaleCase {
    const char* name;
    std::vector<IterationSignals> iterations;
    i32 scale;
};

TEST(TimeUse, WhichSignalExtendsOrCuts) {
    const i32 ONE = TIME_SCALE_ONE;
    const ScaleCase cases[] = {
        {"no iteration yet", {}, ONE},
        {"one iteration", {iteration(A, 20)}, ONE},
        {"the same move, the same score, an even share", {iteration(A, 20), iteration(A, 20)}, ONE},
        // A change in the last iteration: half the target again; a change an
        // iteration before: a quarter; two changes in a row: three quarters.
        {"best move changed", {iteration(A, 20), iteration(B, 20)}, ONE * 3 / 2},
        {"changed an iteration ago", {iteration(A, 20), iteration(B, 20), iteration(B, 20)}, ONE * 5 / 4},
        {"changed twice", {iteration(A, 20), iteration(B, 20), iteration(C, 20)}, ONE * 7 / 4},
        // The score falls below the mean of the iterations before: 8/1024 a centipawn.
        {"score drops 10", {iteration(A, 20), iteration(A, 10)}, ONE + 80},
        {"score drops against the mean of three",
         {iteration(A, 30), iteration(A, 30), iteration(A, 0), iteration(A, 0)},
         ONE + 20 * SCORE_DROP_GAIN_PER_CP},
        {"score drop capped",
         {iteration(A, 300), iteration(A, -300)},
         ONE + SCORE_DROP_CAP * SCORE_DROP_GAIN_PER_CP},
        {"score rises", {iteration(A, 0), iteration(A, 200)}, ONE},
        {"a mate lost is a capped drop", {iteration(A, 9990), iteration(A, -9990)}, ONE * 3 / 2},
        // Both: a change and a drop of 64 centipawns add up.
        {"change and drop", {iteration(A, 64), iteration(B, 0)}, ONE * 2},
        // A move held for three iterations with most of the nodes: cut, down to
        // 0.6 at a share of 100%; held for only two, or with half the nodes, no cut.
        {"settled, 100% of the nodes",
         {iteration(A, 20, 1000), iteration(A, 20, 1000), iteration(A, 20, 1000)},
         SETTLED_LEAST_SCALE},
        {"settled, 75% of the nodes",
         {iteration(A, 20, 750), iteration(A, 20, 750), iteration(A, 20, 750)},
         ONE - (ONE - SETTLED_LEAST_SCALE) / 2},
        {"settled, half the nodes",
         {iteration(A, 20, 500), iteration(A, 20, 500), iteration(A, 20, 500)},
         ONE},
        {"held two iterations only",
         {iteration(B, 20, 1000), iteration(A, 20, 1000), iteration(A, 20, 1000)},
         ONE * 5 / 4},
        // A settled move whose score falls: the drop counts, then the cut applies.
        {"settled but falling",
         {iteration(A, 50, 1000), iteration(A, 50, 1000), iteration(A, 0, 1000)},
         (ONE + 50 * SCORE_DROP_GAIN_PER_CP) * SETTLED_LEAST_SCALE / ONE},
    };
    for (const ScaleCase& c : cases) EXPECT_EQ(scaleAfter(c.iterations), c.scale) << c.name;
}

TEST(TimeUse, TheFactorStaysInItsBounds) {
    // A best move that changes every iteration while the score keeps falling.
    TimeUse t = timeUseStart();
    const Move moves[] = {A, B, C};
    for (int i = 0; i < 30; ++i) {
        const i32 scale = timeUseUpdate(t, iteration(moves[i % 3], 1000 - 100 * i));
        EXPECT_LE(scale, TIME_SCALE_MAX) << i;
        EXPECT_GE(scale, TIME_SCALE_MIN) << i;
    }
    // Both signals at their strongest: more than twice the target.
    EXPECT_GT(t.scale, 2 * TIME_SCALE_ONE);
    // No root nodes counted (a stopped or empty root): no share, no cut.
    t = timeUseStart();
    for (int i = 0; i < 5; ++i) timeUseUpdate(t, {A, 0, 0, 0});
    EXPECT_EQ(t.scale, TIME_SCALE_ONE);
    // More nodes below the best move than the root counted cannot cut below the least.
    t = timeUseStart();
    for (int i = 0; i < 5; ++i) timeUseUpdate(t, {A, 0, 2000, 1000});
    EXPECT_EQ(t.scale, SETTLED_LEAST_SCALE);
}

TEST(TimeUse, NeverPastTheHardLimit) {
    struct Case {
        i32 target, budget, scale, scaled;
    };
    const Case cases[] = {
        {1000, 5000, TIME_SCALE_ONE, 1000},
        {1000, 5000, TIME_SCALE_ONE * 3 / 2, 1500},
        {1000, 5000, TIME_SCALE_MIN, 500},
        {1000, 1200, TIME_SCALE_MAX, 1200},  // held to the hard limit
        {3000, 2000, TIME_SCALE_ONE, 2000},  // a target beyond the limit: the limit
        {0, 100, TIME_SCALE_MAX, 0},
        {500, 0, TIME_SCALE_MAX, 0},
        {-20, 100, TIME_SCALE_ONE, 0},
        {INT32_MAX / 80, INT32_MAX, TIME_SCALE_MAX,
         static_cast<i32>(static_cast<i64>(INT32_MAX / 80) * 5 / 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaledTargetMs(c.target, c.budget, c.scale), c.scaled)
            << c.target << " " << c.budget << " " << c.scale;
}

}  // namespace
