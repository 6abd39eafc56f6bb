/*
 * Checks that the bench's positions can all be set up and that its node count is the same from run
 * to run. The second test plays a move, sets limits and a killer move, runs the bench and expects
 * them all unchanged. It then allocates a larger hash table, runs again and compares the two
 * counts.
 */
#include "frontend/bench.h"

#include "search/search_setup.h"

namespace {

using Bench = SearchTest;

TEST_F(Bench, EveryPositionIsAccepted) {
    EXPECT_GE(BENCH_POSITION_COUNT, 40);
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i)
        EXPECT_TRUE(setPosition(BENCH_POSITIONS[i])) << BENCH_POSITIONS[i];
}

TEST_F(Bench, SameCountEveryRunWhateverTheHashSize) {
    load("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    ASSERT_TRUE(makeMove(mv("f1b5")));
    const u64 key = pos.hashKey;
    activeLimits.maxDepth = 5;
    activeLimits.noTimeLimit = false;
    activeLimits.timeBudgetMs = 1;  // the bench runs without a time limit regardless
    activeLimits.uci = false;
    // A recognisable value, to show that the bench's own searches don't leave their killers
    // behind.
    ss.killer1[3] = 0x4321;
    u64 first = 0;
    const std::string out = captureOutput([&] { first = runBench(); });
    std::vector<std::string> parts;
    ASSERT_TRUE(matchPattern(out.c_str(), "# nodes # nps\n", parts)) << out;
    EXPECT_EQ(parts[0], std::to_string(first));
    EXPECT_GT(first, 100000u);

    // The game and the last search's limits are as before.
    EXPECT_EQ(pos.hashKey, key);
    EXPECT_EQ(pos.histCount, 1);
    EXPECT_EQ(activeLimits.maxDepth, 5);
    EXPECT_EQ(activeLimits.timeBudgetMs, 1);
    EXPECT_FALSE(activeLimits.noTimeLimit);
    EXPECT_EQ(ss.killer1[3], 0x4321u);

    ASSERT_TRUE(ttAllocate(16));
    u64 second = 0;
    captureOutput([&] { second = runBench(); });
    EXPECT_EQ(second, first);
    EXPECT_EQ(hashBytes, 16LL << 20);
    // For 16 MB: 16777216 / 64 = 262144, less 1 and times 4 gives 1048572.
    EXPECT_EQ(hashEntryMask, ((16LL << 20) / 64 - 1) * 4) << "the whole table is addressed again";
    ASSERT_TRUE(ttAllocate(8));
}

}  // namespace
