#include "search/clock/iteration_stop.h"

#include <vector>

#include "search/clock/clock.h"
#include "search/clock/time_use.h"
#include "search/limits.h"
#include "search/search_setup.h"

namespace {

using IterationStop = SearchTest;

constexpr Move A = 0x1234;
constexpr Move B = 0x2345;

// A UCI search on the clock with a target of 1000 ms and a hard limit of 1600 ms.
void onTheClock() {
    activeLimits.uci = true;
    activeLimits.noTimeLimit = false;
    activeLimits.fixedTime = false;
    activeLimits.timeTargetMs = 1000;
    activeLimits.timeBudgetMs = 1600;
    activeLimits.nodes = 0;
    activeLimits.mateMoves = 0;
    activeLimits.limitStrength = false;
}

struct Iteration {
    Move best;
    int score;
    u64 bestShare;  // per mille of the root's nodes
};

struct StopCase {
    const char* name;
    std::vector<Iteration> iterations;
    i32 elapsedMs;
    bool ends;
};

// After the iterations, at `elapsed` ms into the search, does the search start
// another? With a target of 1000 ms the plain rule stops from 625 ms on.
TEST_F(IterationStop, NoNewIterationPastTheScaledTarget) {
    const StopCase cases[] = {
        {"steady, before 80/128 of the target", {{A, 10, 400}, {A, 10, 400}}, 600, false},
        {"steady, past 80/128 of the target", {{A, 10, 400}, {A, 10, 400}}, 650, true},
        // A best move that changed gives 1.5 times the target: on to 937 ms.
        {"best move changed, at 900 ms", {{A, 10, 400}, {B, 10, 400}}, 900, false},
        {"best move changed, at 960 ms", {{A, 10, 400}, {B, 10, 400}}, 960, true},
        // A fall of 64 centipawns: 1.5 times as well.
        {"score fell, at 900 ms", {{A, 64, 400}, {A, 0, 400}}, 900, false},
        // Both: twice the target, but never past the hard limit of 1600 (1000 ms).
        {"changed and fell, at 990 ms", {{A, 64, 400}, {B, 0, 400}}, 990, false},
        {"changed and fell, at 1010 ms", {{A, 64, 400}, {B, 0, 400}}, 1010, true},
        // Held three iterations with all the nodes: 0.6 of the target, 375 ms.
        {"settled, at 360 ms", {{A, 10, 1000}, {A, 10, 1000}, {A, 10, 1000}}, 360, false},
        {"settled, at 400 ms", {{A, 10, 1000}, {A, 10, 1000}, {A, 10, 1000}}, 400, true},
    };
    for (const StopCase& c : cases) {
        onTheClock();
        clockUseStart();
        for (const Iteration& it : c.iterations)
            clockUseIteration(it.best, it.score, it.bestShare * 1000, 1000000);
        searchStartMs = nowMs() - c.elapsedMs;
        EXPECT_EQ(iterationEndsSearch(static_cast<int>(c.iterations.size()), c.iterations.back().score),
                  c.ends)
            << c.name;
    }
}

TEST_F(IterationStop, TheHardLimitBoundsTheStretchedTarget) {
    onTheClock();
    activeLimits.timeBudgetMs = 1100;
    clockUseStart();
    // A best move that changes every time while the score falls: as much as
    // the rule gives, held to the hard limit: no new iteration from 688 ms on.
    const Move moves[] = {A, B};
    for (int i = 0; i < 8; ++i) clockUseIteration(moves[i % 2], 500 - 100 * i, 400000, 1000000);
    searchStartMs = nowMs() - 680;
    EXPECT_FALSE(iterationEndsSearch(8, -300));
    searchStartMs = nowMs() - 700;
    EXPECT_TRUE(iterationEndsSearch(8, -300));
}

// Off the clock the signals change nothing: movetime, infinite and pondering
// searches, and a console search in its first iterations, go on whatever the time.
TEST_F(IterationStop, SearchesOffTheClockIgnoreTheSignals) {
    const auto settledAndLate = [] {
        clockUseStart();
        for (int i = 0; i < 4; ++i) clockUseIteration(A, 10, 1000000, 1000000);
        searchStartMs = nowMs() - 5000;
    };
    onTheClock();
    activeLimits.fixedTime = true;
    settledAndLate();
    EXPECT_FALSE(iterationEndsSearch(4, 10)) << "movetime";
    onTheClock();
    activeLimits.noTimeLimit = true;
    settledAndLate();
    EXPECT_FALSE(iterationEndsSearch(4, 10)) << "infinite or ponder";
    onTheClock();
    activeLimits.uci = false;
    settledAndLate();
    EXPECT_FALSE(iterationEndsSearch(SOFT_STOP_AFTER_ITERATIONS, 10)) << "console, first iterations";
    EXPECT_TRUE(iterationEndsSearch(SOFT_STOP_AFTER_ITERATIONS + 1, 10)) << "console, later";
}

}  // namespace
