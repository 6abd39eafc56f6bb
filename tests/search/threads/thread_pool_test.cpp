#include "search/threads/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

std::atomic<int> runs[POOL_MAX_WORKERS];
std::atomic<int> exits{0};

void countRun(int worker) { runs[worker].fetch_add(1, std::memory_order_relaxed); }
void countExit() { exits.fetch_add(1, std::memory_order_relaxed); }

void clearRuns() {
    for (std::atomic<int>& r : runs) r.store(0);
}

// Every worker below `count` ran the job `times` times, none above it ran it.
void expectRuns(int count, int times, int poolWorkers) {
    for (int i = 0; i < poolWorkers; ++i) EXPECT_EQ(runs[i].load(), i < count ? times : 0) << "worker " << i;
}

struct PoolFixture : ::testing::Test {
    void SetUp() override {
        poolSetExitHook(countExit);
        poolLimitCreationForTest(-1);
        poolResize(0);
        exits.store(0);
        clearRuns();
    }
    void TearDown() override {
        poolLimitCreationForTest(-1);
        poolResize(0);
        poolSetExitHook(nullptr);
    }
};

TEST_F(PoolFixture, ThreadPoolResizesBetweenJobs) {
    const int sizes[] = {3, 7, 7, 2, 0, 5, 1};
    for (int size : sizes) {
        EXPECT_EQ(poolResize(size), size);
        EXPECT_EQ(poolSize(), size);
        clearRuns();
        poolRun(countRun, size);
        poolWait();
        expectRuns(size, 1, 8);
    }
    // Workers ended on shrinking: 7 -> 2 ends 5, 2 -> 0 ends 2, 5 -> 1 ends 4.
    EXPECT_EQ(exits.load(), 11);
    EXPECT_EQ(poolResize(-4), 0);
    EXPECT_EQ(poolResize(POOL_MAX_WORKERS + 10), POOL_MAX_WORKERS);
    EXPECT_EQ(poolResize(0), 0);
}

TEST_F(PoolFixture, ThreadPoolRunsEachJobOnceOnTheWorkersAsked) {
    ASSERT_EQ(poolResize(6), 6);
    constexpr int ROUNDS = 300;
    for (int r = 0; r < ROUNDS; ++r) {
        poolRun(countRun, 4);
        poolWait();
    }
    expectRuns(4, ROUNDS, 6);
    // More workers asked than there are: the ones there are.
    clearRuns();
    poolRun(countRun, 20);
    poolWait();
    expectRuns(6, 1, 6);
    // None asked: nothing runs, and the wait returns at once.
    clearRuns();
    poolRun(countRun, 0);
    poolWait();
    expectRuns(0, 0, 6);
}

TEST_F(PoolFixture, ThreadPoolKeepsTheWorkersTheSystemGives) {
    poolLimitCreationForTest(3);
    EXPECT_EQ(poolResize(8), 3);
    EXPECT_EQ(poolSize(), 3);
    poolRun(countRun, 8);
    poolWait();
    expectRuns(3, 1, 8);
    // Asking again gets no more while the system refuses, and loses none.
    EXPECT_EQ(poolResize(5), 3);
    poolLimitCreationForTest(-1);
    EXPECT_EQ(poolResize(5), 5);
}

// A worker made after earlier jobs waits for the next one rather than running
// the last job again.
TEST_F(PoolFixture, ThreadPoolNewWorkersWaitForTheNextJob) {
    ASSERT_EQ(poolResize(2), 2);
    poolRun(countRun, 2);
    poolWait();
    ASSERT_EQ(poolResize(4), 4);
    poolRun(countRun, 4);
    poolWait();
    EXPECT_EQ(runs[0].load(), 2);
    EXPECT_EQ(runs[1].load(), 2);
    EXPECT_EQ(runs[2].load(), 1);
    EXPECT_EQ(runs[3].load(), 1);
}

}  // namespace
