/*
 * Checks how a target rating weakens play: a node budget that grows with the rating, and a noise
 * that shrinks as it rises. strengthNewSearch sets shared state from which rootMoveBonus takes its
 * answers, so it runs before the bonuses are asked for. A move's bonus lies between 0 and the
 * noise of the rating.
 */
#include "search/strength.h"

#include <gtest/gtest.h>

#include <set>

#include "moves/move.h"

namespace {

TEST(Strength, BudgetGrowsWithTheRatingAndEndsAtTheTop) {
    EXPECT_EQ(strengthNodeBudget(UCI_ELO_MIN), STRENGTH_NODES[0]);
    EXPECT_EQ(strengthNodeBudget(UCI_ELO_MIN - 500), STRENGTH_NODES[0]) << "below the range: its bottom";
    EXPECT_EQ(strengthNodeBudget(UCI_ELO_MIN + STRENGTH_STEP_ELO), STRENGTH_NODES[1]);
    // Half way between two steps, half way between their budgets.
    EXPECT_EQ(strengthNodeBudget(UCI_ELO_MIN + STRENGTH_STEP_ELO / 2),
              (STRENGTH_NODES[0] + STRENGTH_NODES[1]) / 2);
    EXPECT_EQ(strengthNodeBudget(UCI_ELO_MAX), 0u) << "the top has no budget";
    EXPECT_EQ(strengthNodeBudget(UCI_ELO_MAX + 100), 0u);
    u64 previous = 0;
    // The top is left out: its 0 means no budget and would break the rising order.
    for (i32 elo = UCI_ELO_MIN; elo < UCI_ELO_MAX; ++elo) {
        const u64 b = strengthNodeBudget(elo);
        ASSERT_GE(b, previous) << elo;
        ASSERT_GT(b, 0u) << elo;
        previous = b;
    }
}

TEST(Strength, NoiseShrinksToNothingAtTheTop) {
    EXPECT_EQ(strengthNoiseCp(UCI_ELO_MAX), 0);
    EXPECT_EQ(strengthNoiseCp(UCI_ELO_MIN),
              (UCI_ELO_MAX - UCI_ELO_MIN) * STRENGTH_NOISE_CP / STRENGTH_NOISE_ELO);
    EXPECT_GT(strengthNoiseCp(UCI_ELO_MIN), strengthNoiseCp(UCI_ELO_MIN + 200));
}

TEST(Strength, RootBonusIsOffUnlessLimitedAndFixedWithinASearch) {
    strengthNewSearch(false, UCI_ELO_MIN, 7);
    for (Move m = 1; m < 5000; m += 7) ASSERT_EQ(rootMoveBonus(m), 0);

    strengthNewSearch(true, UCI_ELO_MIN, 7);
    const i32 most = strengthNoiseCp(UCI_ELO_MIN);
    std::set<i32> seen;
    for (Move m = 1; m < 5000; m += 7) {
        const i32 b = rootMoveBonus(m);
        ASSERT_GE(b, 0);
        ASSERT_LE(b, most);
        ASSERT_EQ(rootMoveBonus(m), b) << "the same move, the same bonus";
        seen.insert(b);
    }
    EXPECT_GT(seen.size(), 50u) << "bonuses spread over the range";
    // A new search draws new bonuses.
    const i32 before = rootMoveBonus(12345);
    int differ = 0;
    for (int i = 0; i < 20; ++i) {
        strengthNewSearch(true, UCI_ELO_MIN, 7);
        // The arguments are the same each time, so a change comes from the new draw; a draw may
        // repeat a value by chance, so not all 20 have to differ.
        differ += rootMoveBonus(12345) != before;
    }
    EXPECT_GT(differ, 10);
    // Turns the bonus off again, as the setting outlives this call.
    strengthNewSearch(false, UCI_ELO_MIN, 7);
}

}  // namespace
