/*
 * Places start times before or after the current clock reading, so elapsed time and the hard limit
 * are tested without waiting.
 */
#include "search/clock/clock.h"

#include "search/limits.h"
#include "search/search_setup.h"

namespace {

using Clock = SearchTest;

TEST_F(Clock, ElapsedTimeWrapsIn32Bits) {
    const i32 now = nowMs();
    EXPECT_GE(elapsedMs(now), 0);
    EXPECT_LT(elapsedMs(now), 1000);
    // Differences are taken modulo 2^32, so a start on the far side of the wrap works.
    const i32 earlier = static_cast<i32>(static_cast<u32>(now) - 5000u);
    EXPECT_GE(elapsedMs(earlier), 5000);
    EXPECT_LT(elapsedMs(earlier), 6000);
    // The difference is signed: about -60000 here, not a huge positive time.
    const i32 later = static_cast<i32>(static_cast<u32>(now) + 60000u);
    EXPECT_LT(elapsedMs(later), 0) << "a start in the future";
}

TEST_F(Clock, HardLimitRaisesStop) {
    activeLimits.timeBudgetMs = 50000;
    searchStartMs = nowMs() - 49000;
    checkTime();
    EXPECT_FALSE(ss.stop);
    // Reaching the budget exactly is enough to stop; any delay before the check only adds to it.
    searchStartMs = nowMs() - 50000;
    checkTime();
    EXPECT_TRUE(ss.stop);
}

}  // namespace
