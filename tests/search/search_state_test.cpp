/*
 * Fills the calling thread's search record with odd values, resets it and checks the defaults,
 * then shows that another thread neither sees nor changes those values.
 */
#include "search/search_state.h"

#include <gtest/gtest.h>

#include <thread>

#include "search/search_state.h"

namespace {

void expectFresh(const SearchState& s) {
    EXPECT_EQ(s.nodes, 0u);
    // The largest 64-bit count, so a search without a node limit doesn't reach it.
    EXPECT_EQ(s.nodeStopAt, ~0ULL);
    EXPECT_EQ(s.pollNodeMask, NODES_PER_POLL - 1);
    EXPECT_FALSE(s.stop);
    EXPECT_FALSE(s.helper);
    EXPECT_FALSE(s.outputOff);
    EXPECT_FALSE(s.newBestOutputOff);
    EXPECT_EQ(s.rootExcludedCount, 0);
    EXPECT_EQ(s.pv[0][0], 0u);
    EXPECT_EQ(s.historyScore[5][7], 0);
}

TEST(SearchState, ResetLeavesNoLimitAndTheStandardPoll) {
    ss.nodes = 77;
    ss.nodeStopAt = 100;
    ss.pollNodeMask = 1023;
    ss.stop = true;
    ss.helper = true;
    ss.outputOff = true;
    ss.newBestOutputOff = true;
    ss.rootExcludedCount = 3;
    ss.pv[0][0] = 1234;
    ss.historyScore[5][7] = 9;
    searchStateReset(ss);
    expectFresh(ss);
}

// Each thread has a record of its own, which starts as a reset one.
TEST(SearchState, EachThreadHasItsOwnRecord) {
    searchStateReset(ss);
    ss.nodes = 123;
    ss.outputOff = true;
    std::thread other([] {
        expectFresh(ss);
        ss.nodes = 5;
    });
    // Joining first makes sure the other thread's 5 has been written, so 123 below proves the
    // records apart.
    other.join();
    EXPECT_EQ(ss.nodes, 123u);
    EXPECT_TRUE(ss.outputOff);
    searchStateReset(ss);
}

}  // namespace
