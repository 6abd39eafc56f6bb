#include "search/threads/node_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "search/search_state.h"

namespace {

class NodePool : public testing::Test {
protected:
    void SetUp() override { searchStateReset(ss); }
    void TearDown() override {
        nodePoolStart(false, 1);
        searchStateReset(ss);
    }
};

// Draws grants on the calling thread, counting them node by node as the search
// does, until none is left; returns the nodes counted.
u64 drawAll() {
    searchStateReset(ss);
    ss.nodeStopAt = 0;
    for (;;) {
        if (ss.nodes >= ss.nodeStopAt && !nodeGrant()) return ss.nodes;
        ++ss.nodes;
    }
}

TEST_F(NodePool, OffGivesNothingAndLeavesTheLimitAlone) {
    nodePoolStart(false, 4);
    EXPECT_FALSE(nodePoolOn());
    ss.nodeStopAt = 1000;
    EXPECT_FALSE(nodeGrant());
    EXPECT_EQ(ss.nodeStopAt, 1000u);
    nodePoolArm(5000, 10);
    EXPECT_FALSE(nodePoolArmed());
    EXPECT_FALSE(nodePoolSpent());
}

TEST_F(NodePool, TheFirstIterationCountsAndTheRestIsHandedOutExactly) {
    struct Case {
        u64 limit;
        u64 counted;  // the main thread's first iteration
        u64 left;     // what the grants give after it
    };
    const Case cases[] = {{100000, 37, 99963}, {1000, 0, 1000}, {7, 3, 4}, {50, 50, 0}, {40, 90, 0}};
    for (const Case& c : cases) {
        nodePoolStart(true, 3);
        EXPECT_FALSE(nodePoolArmed());
        searchStateReset(ss);
        ss.nodes = c.counted;
        nodePoolArm(c.limit, c.counted);
        EXPECT_TRUE(nodePoolArmed());
        // The main thread draws from its next node on.
        EXPECT_EQ(ss.nodeStopAt, c.counted) << c.limit;
        EXPECT_EQ(drawAll(), c.left) << c.limit;
        EXPECT_TRUE(nodePoolSpent()) << c.limit;
        // Armed once: a second arming gives nothing more.
        nodePoolArm(c.limit, 0);
        EXPECT_EQ(drawAll(), 0u) << c.limit;
    }
}

TEST_F(NodePool, GrantsShrinkAsTheCountRunsLow) {
    nodePoolStart(true, 2);
    nodePoolArm(10000, 0);
    ss.nodeStopAt = 0;
    u64 previous = ~0ULL;
    u64 total = 0;
    while (nodeGrant()) {
        const u64 grant = ss.nodeStopAt - ss.nodes;
        EXPECT_GE(grant, 1u);
        EXPECT_LE(grant, previous);
        previous = grant;
        total += grant;
        ss.nodes = ss.nodeStopAt;
    }
    EXPECT_EQ(total, 10000u);
    EXPECT_EQ(previous, 1u);
}

TEST_F(NodePool, ForgivenNodesCanBeDrawnAgain) {
    nodePoolStart(true, 2);
    nodePoolForgive(500);  // not armed yet: nothing was drawn, nothing to give back
    nodePoolArm(2000, 0);
    EXPECT_EQ(drawAll(), 2000u);
    nodePoolForgive(300);
    EXPECT_FALSE(nodePoolSpent());
    EXPECT_EQ(drawAll(), 300u);
}

// Threads drawing at once get the limit between them, to the node.
TEST_F(NodePool, ThreadsDrawTheLimitBetweenThemExactly) {
    for (int threads : {2, 4, 8}) {
        const u64 limit = 200000 + static_cast<u64>(threads);
        nodePoolStart(true, threads);
        nodePoolArm(limit, 0);
        std::atomic<u64> total{0};
        std::vector<std::thread> pool;
        for (int i = 0; i < threads; ++i) pool.emplace_back([&total] { total += drawAll(); });
        for (std::thread& t : pool) t.join();
        EXPECT_EQ(total.load(), limit) << threads << " threads";
    }
}

}  // namespace
