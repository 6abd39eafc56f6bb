#include "frontend/time_alloc.h"

#include <gtest/gtest.h>

namespace {

struct AllocCase {
    const char* name;
    GoClock clock;
    i32 budget;
    i32 target;
    bool fixed;
};

constexpr i32 PREVIOUS_TARGET = 12345;

GoClock onClock(i32 time, i32 inc = 0, i32 togo = 0) { return {time, inc, togo, 0, true}; }
GoClock moveTime(i32 ms) { return {0, 0, 0, ms, false}; }

TEST(UciTimeLimits, TableOfCases) {
    const AllocCase cases[] = {
        // The allocation table as it stands, where the clock leaves room.
        {"sudden death", onClock(60000), 7500, 1500, false},
        {"increment", onClock(60000, 1000), 15000, 3000, false},
        {"increment larger than a quarter", onClock(20000, 8000), 7900, 8666, false},
        {"one move to go", onClock(60000, 0, 1), 30000, 30000, false},
        {"ten to go", onClock(60000, 0, 10), 20000, 6000, false},
        {"forty to go", onClock(60000, 0, 40), 6000, 3000, false},
        {"ten to go with increment", onClock(60000, 500, 10), 20500, 6500, false},
        {"forty to go with increment", onClock(60000, 500, 40), 6500, 2500, false},
        // movetime: a margin of a fortieth, at most 100 ms; the target is kept.
        {"movetime 1000", moveTime(1000), 975, PREVIOUS_TARGET, true},
        {"movetime 4000", moveTime(4000), 3900, PREVIOUS_TARGET, true},
        {"movetime 10000", moveTime(10000), 9900, PREVIOUS_TARGET, true},
        {"movetime 39", moveTime(39), 39, PREVIOUS_TARGET, true},
    };
    for (const AllocCase& c : cases) {
        const TimeLimits t = uciTimeLimits(c.clock, PREVIOUS_TARGET);
        EXPECT_EQ(t.budgetMs, c.budget) << c.name;
        EXPECT_EQ(t.targetMs, c.target) << c.name;
        EXPECT_EQ(t.fixedTime, c.fixed) << c.name;
    }
}

TEST(UciTimeLimits, NoClockValuesGiveZeroLimits) {
    const TimeLimits t = uciTimeLimits({0, 0, 0, 0, false}, PREVIOUS_TARGET);
    EXPECT_EQ(t.budgetMs, 0);
    EXPECT_EQ(t.targetMs, 0);
    EXPECT_FALSE(t.fixedTime);
}

TEST(UciTimeLimits, NeverPlansPastTheClock) {
    // A large increment with little time left: max(time / 4, inc - 100) would
    // be 1900 ms with only 1000 on the clock.
    TimeLimits t = uciTimeLimits(onClock(1000, 2000), 0);
    EXPECT_EQ(t.budgetMs, 900);
    EXPECT_EQ(t.targetMs, 900);
    // Small clocks keep a fifth back.
    t = uciTimeLimits(onClock(200, 1000), 0);
    EXPECT_EQ(t.budgetMs, 160);
    EXPECT_LE(t.targetMs, 160);
    // With moves to go and a big increment.
    t = uciTimeLimits(onClock(3000, 5000, 5), 0);
    EXPECT_EQ(t.budgetMs, 2900);
    // movetime longer than the clock.
    t = uciTimeLimits({5000, 0, 0, 10000, true}, PREVIOUS_TARGET);
    EXPECT_EQ(t.budgetMs, 4900);
    EXPECT_EQ(t.targetMs, PREVIOUS_TARGET);
    EXPECT_TRUE(t.fixedTime);
    // Across many clocks the hard limit stays under the time left.
    for (i32 time = 1; time <= 100000; time = time * 3 / 2 + 1) {
        for (i32 inc : {0, 100, 1000, 30000}) {
            for (i32 togo : {0, 1, 2, 5, 40}) {
                const TimeLimits l = uciTimeLimits(onClock(time, inc, togo), 0);
                EXPECT_GE(l.budgetMs, MIN_BUDGET_MS);
                if (time > MIN_BUDGET_MS) {
                    EXPECT_LT(l.budgetMs, time) << time << " " << inc << " " << togo;
                }
                EXPECT_GE(l.targetMs, 0);
                EXPECT_LE(l.targetMs, l.budgetMs < time ? time : l.budgetMs);
            }
        }
    }
}

TEST(UciTimeLimits, LimitsThatComeOutNothingStillSearch) {
    const GoClock clocks[] = {
        onClock(0),             // flag about to fall
        onClock(-250, 100),     // already overstepped, as some interfaces send
        onClock(300, 0, 1),     // min(time / 2, time - 500) is negative
        moveTime(-40),          // nonsense movetime
        {0, 0, 0, 1000, true},  // movetime with an empty clock
    };
    for (const GoClock& c : clocks) {
        const TimeLimits t = uciTimeLimits(c, PREVIOUS_TARGET);
        EXPECT_EQ(t.budgetMs, MIN_BUDGET_MS) << c.time << " " << c.moveTime;
        EXPECT_GE(t.targetMs, 0);
    }
}

TEST(UciTimeLimits, NegativeMovesToGoCountsAsNone) {
    const TimeLimits none = uciTimeLimits(onClock(60000, 0, 0), 0);
    const TimeLimits negative = uciTimeLimits(onClock(60000, 0, -3), 0);
    EXPECT_EQ(negative.budgetMs, none.budgetMs);
    EXPECT_EQ(negative.targetMs, none.targetMs);
    const TimeLimits negativeInc = uciTimeLimits(onClock(60000, -500), 0);
    EXPECT_EQ(negativeInc.budgetMs, none.budgetMs);
}

TEST(UciTimeLimits, HugeClockValuesDoNotOverflow) {
    // 4 * time leaves the int32 range here; the result must still be the
    // exact min(4 * time / movestogo, time / 3).
    TimeLimits t = uciTimeLimits(onClock(INT32_MAX, 0, 10), 0);
    EXPECT_EQ(t.budgetMs, INT32_MAX / 3);
    EXPECT_EQ(t.targetMs, MAX_TARGET_MS);
    t = uciTimeLimits(onClock(INT32_MAX, 0, 1000000), 0);
    EXPECT_EQ(t.budgetMs, static_cast<i32>(4LL * INT32_MAX / 1000000));
    t = uciTimeLimits(onClock(INT32_MAX, INT32_MAX), 0);
    EXPECT_GT(t.budgetMs, 0);
    EXPECT_LT(t.budgetMs, INT32_MAX);
    // The target stays small enough for the 80/128 scaling of the search.
    EXPECT_LE(t.targetMs, MAX_TARGET_MS);
    EXPECT_LE(static_cast<i64>(t.targetMs) * 80, INT32_MAX);
    t = uciTimeLimits({0, 0, 0, INT32_MAX, false}, 0);
    EXPECT_EQ(t.budgetMs, INT32_MAX - 100);
    t = uciTimeLimits({0, 0, 0, INT32_MIN, false}, 0);
    EXPECT_EQ(t.budgetMs, MIN_BUDGET_MS);
}

}  // namespace

namespace {

struct ClockCase {
    const char* args;
    int side;
    GoClock clock;
};

TEST(ReadGoClock, TakesTheSideToMovesFields) {
    const ClockCase cases[] = {
        {"wtime 60000 btime 50000 winc 1000 binc 500\n", 0, {60000, 1000, 0, 0, true}},
        {"wtime 60000 btime 50000 winc 1000 binc 500\n", 1, {50000, 500, 0, 0, true}},
        {"btime 300 wtime 200 movestogo 12\n", 0, {200, 0, 12, 0, true}},
        {"movetime 2500\n", 0, {0, 0, 0, 2500, false}},
        {"\n", 1, {0, 0, 0, 0, false}},
        {"infinite\n", 0, {0, 0, 0, 0, false}},
        {"ponder wtime 1000 btime 1000\n", 1, {1000, 0, 0, 0, true}},
        // Only the other side's clock: as if no clock was sent.
        {"btime 9000\n", 0, {0, 0, 0, 0, false}},
        // A keyword with no number after it reads nothing.
        {"wtime x btime 10\n", 0, {0, 0, 0, 0, false}},
        {"wtime", 0, {0, 0, 0, 0, false}},
        {"wtime -40 movestogo -2\n", 0, {-40, 0, -2, 0, true}},
        {"wtime 99999999999 winc 5\n", 0, {INT32_MAX, 5, 0, 0, true}},
    };
    for (const ClockCase& c : cases) {
        const GoClock g = readGoClock(c.args, c.side);
        EXPECT_EQ(g.time, c.clock.time) << c.args;
        EXPECT_EQ(g.inc, c.clock.inc) << c.args;
        EXPECT_EQ(g.movesToGo, c.clock.movesToGo) << c.args;
        EXPECT_EQ(g.moveTime, c.clock.moveTime) << c.args;
        EXPECT_EQ(g.timeGiven, c.clock.timeGiven) << c.args;
    }
}

TEST(GoField, ReadsAfterTheKeywordAndOneSeparator) {
    i32 v = 50;
    EXPECT_TRUE(goField("depth 7\n", "depth", v));
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(goField("depth -3", "depth", v));
    EXPECT_EQ(v, -3);
    v = 50;
    EXPECT_FALSE(goField("depth", "depth", v));
    EXPECT_FALSE(goField("depth\n", "depth", v));
    EXPECT_FALSE(goField("nodes 100", "depth", v));
    EXPECT_EQ(v, 50);
}

}  // namespace

namespace {

TEST(TimeAlloc, MoveOverheadComesOffTheClockFirst) {
    struct Case {
        GoClock clock;
        i32 overhead;
        i32 budget;
        i32 target;
    };
    const Case cases[] = {
        // 60000 - 1000 left: 59000 / 8 and 59000 / 40.
        {{60000, 0, 0, 0, true}, 1000, 7375, 1475},
        {{60000, 0, 0, 0, true}, 0, 7500, 1500},
        // With an increment: max(59000 / 4, 900), 59000 / 30 + 1000.
        {{60000, 1000, 0, 0, true}, 1000, 14750, 2966},
        // More overhead than time: the smallest budget.
        {{300, 0, 0, 0, true}, 5000, MIN_BUDGET_MS, 0},
    };
    for (const Case& c : cases) {
        const TimeLimits t = uciTimeLimits(c.clock, 0, c.overhead);
        EXPECT_EQ(t.budgetMs, c.budget) << c.clock.time << " " << c.overhead;
        EXPECT_EQ(t.targetMs, c.target) << c.clock.time << " " << c.overhead;
    }
}

}  // namespace
