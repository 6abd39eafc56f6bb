#include "frontend/time_alloc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "search/search_state.h"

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
        // Where the clock leaves room, the hard limit of the table of cases (unless
        // five times the target is less); the target shares the time beyond the
        // 50 ms reserve over 40 moves, or 30 with an increment (and their increments
        // to come), or the moves to go and three more.
        {"sudden death", onClock(60000), 7490, 1498, false},
        {"increment", onClock(60000, 1000), 14825, 2965, false},
        {"increment larger than a quarter", onClock(20000, 8000), 7900, 7900, false},
        {"one move to go", onClock(60000, 0, 1), 30000, 14987, false},
        {"ten to go", onClock(60000, 0, 10), 20000, 4611, false},
        {"forty to go", onClock(60000, 0, 40), 6000, 1394, false},
        {"ten to go with increment", onClock(60000, 500, 10), 20500, 4957, false},
        {"forty to go with increment", onClock(60000, 500, 40), 6500, 1847, false},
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

// The clocks of fast games, with the default Move Overhead of 10 ms.
TEST(UciTimeLimits, LowClocksWithTheDefaultOverhead) {
    constexpr i32 OVERHEAD = 10;
    const AllocCase cases[] = {
        // 1 s + 10 ms: the increment only pays for the overhead, so the 940 ms
        // beyond overhead and reserve are shared over 30 moves; hard five targets.
        {"1+0.01 at the start", onClock(1000, 10), 155, 31, false},
        {"1+0.01 at half a second", onClock(500, 10), 70, 14, false},
        // With 100 ms and 10 ms increment the old table played 22 ms, target 13.
        {"100 ms and 10 ms increment", onClock(100, 10), 5, 1, false},
        // At the reserve and below it: the quickest answer, well within the increment.
        {"at the reserve", onClock(60, 10), MIN_BUDGET_MS, 0, false},
        {"below the reserve", onClock(30, 10), MIN_BUDGET_MS, 0, false},
        // Sudden death keeps the overheads of the 39 moves after this one.
        {"2+0 at the start", onClock(2000), 190, 38, false},
        {"3+0 at the start", onClock(3000), 315, 63, false},
        // 390 ms after the overhead pays for 17 moves' overheads and as much search
        // again: 170 ms over 17 moves, the hard limit an eighth of the clock.
        {"sudden death, 400 ms", onClock(400), 48, 10, false},
        // 40 moves in 10 s: the period's time over 43 moves, its overheads kept.
        {"40/10 at the start", onClock(10000, 0, 40), 999, 222, false},
        {"40/10 five to go", onClock(2000, 0, 5), 663, 237, false},
        {"40/10 last move, 300 ms", onClock(300, 0, 1), MIN_BUDGET_MS, MIN_BUDGET_MS, false},
        // 10 s + 0.1 s: the increment beyond the overhead counts for the moves to come.
        {"10+0.1 at the start", onClock(10000, 100), 2090, 418, false},
        // An increment twice the clock: everything but overhead and reserve.
        {"large increment, little time", onClock(1000, 2000), 940, 940, false},
    };
    for (const AllocCase& c : cases) {
        const TimeLimits t = uciTimeLimits(c.clock, PREVIOUS_TARGET, OVERHEAD);
        EXPECT_EQ(t.budgetMs, c.budget) << c.name;
        EXPECT_EQ(t.targetMs, c.target) << c.name;
        EXPECT_EQ(t.fixedTime, c.fixed) << c.name;
    }
}

// A short clock behind a slow link: only as many moves are planned as the clock
// can pay the overheads of and search at least as long as each overhead.
TEST(UciTimeLimits, LargeOverheadsPlanOnlyTheMovesTheClockCanPay) {
    struct Case {
        const char* name;
        GoClock clock;
        i32 overhead;
        i32 budget;
        i32 target;
    };
    const Case cases[] = {
        // 2 s of sudden death at 100 ms overhead: 1850 ms pay for 9 moves
        // (8 later overheads and 9 searches of 116 ms); the hard limit is an eighth.
        {"2+0, overhead 100", onClock(2000), 100, 237, 116},
        {"2+0, overhead 300", onClock(2000), 300, 212, 212},
        {"5+0, overhead 500", onClock(5000), 500, 562, 562},
        // An increment smaller than the overhead pays for part of each.
        {"1+0.01, overhead 100", onClock(1000, 10), 100, 225, 98},
        {"1+0.05, overhead 100", onClock(1000, 50), 100, 225, 50},
        // With moves to go every move of the period is planned, as they must all be
        // made before its time comes: ten moves to go in 2 s keep nine overheads.
        {"10 to go in 2 s, overhead 100", onClock(2000, 0, 10), 100, 365, 73},
        // The clock pays for this move alone: its 150 ms beyond the reserve, held
        // to an eighth of the clock by the sudden-death rule.
        {"sudden death, 400 ms, overhead 200", onClock(400), 200, 25, 25},
        // Nothing beyond the overhead and the reserve: the quickest answer.
        {"150 ms, overhead 100", onClock(150), 100, MIN_BUDGET_MS, 0},
        {"300 ms, overhead 5000", onClock(300), 5000, MIN_BUDGET_MS, 0},
        // An increment that pays the overhead plans the whole horizon, as before.
        {"10+0.1, overhead 100", onClock(10000, 100), 100, 1640, 328},
    };
    for (const Case& c : cases) {
        const TimeLimits t = uciTimeLimits(c.clock, PREVIOUS_TARGET, c.overhead);
        EXPECT_EQ(t.budgetMs, c.budget) << c.name;
        EXPECT_EQ(t.targetMs, c.target) << c.name;
        EXPECT_FALSE(t.fixedTime) << c.name;
    }
}

TEST(UciTimeLimits, EachMoveTheClockCanPayForSearchesAsLongAsItsOverhead) {
    // Without moves to go, wherever the clock beyond overhead and reserve holds one
    // more overhead, the target is at least that overhead (less the increment), or
    // the whole hard limit when the clock's own rule holds the move to less.
    for (i32 overhead : {20, 100, 300, 1000}) {
        for (i32 inc : {0, 10, 50}) {
            const i32 cost = overhead - inc;
            for (i32 time = 100; time <= 120000; time = time * 9 / 8 + 1) {
                const TimeLimits l = uciTimeLimits(onClock(time, inc), 0, overhead);
                if (time - overhead - CLOCK_RESERVE_MS < cost) continue;
                EXPECT_TRUE(l.targetMs >= cost || l.targetMs == l.budgetMs)
                    << time << "+" << inc << " overhead " << overhead << ": " << l.targetMs << " / "
                    << l.budgetMs;
                EXPECT_GT(l.budgetMs, MIN_BUDGET_MS) << time << "+" << inc << " overhead " << overhead;
            }
        }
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
    // be 1900 ms with only 1000 on the clock; the reserve stays.
    TimeLimits t = uciTimeLimits(onClock(1000, 2000), 0);
    EXPECT_EQ(t.budgetMs, 1000 - CLOCK_RESERVE_MS);
    EXPECT_EQ(t.targetMs, 1000 - CLOCK_RESERVE_MS);
    // Small clocks keep the reserve back.
    t = uciTimeLimits(onClock(200, 1000), 0);
    EXPECT_EQ(t.budgetMs, 200 - CLOCK_RESERVE_MS);
    EXPECT_LE(t.targetMs, 200 - CLOCK_RESERVE_MS);
    // With moves to go and a big increment.
    t = uciTimeLimits(onClock(3000, 5000, 5), 0);
    EXPECT_EQ(t.budgetMs, 3000 - CLOCK_RESERVE_MS);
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
        // 60000 - 1000 left pays for 29 moves of 1000 overhead and at least as much
        // search each: 58950 - 28000 to share over 29 moves, the hard limit five targets.
        {{60000, 0, 0, 0, true}, 1000, 5335, 1067},
        {{60000, 0, 0, 0, true}, 0, 7490, 1498},
        // With an increment as large as the overhead: 58950 over 30 moves.
        {{60000, 1000, 0, 0, true}, 1000, 9825, 1965},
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

namespace {

TEST(TimeAlloc, TheHardLimitLeavesTheReserve) {
    // Whatever the clock, a move that takes its whole hard limit and the overhead
    // leaves the reserve on the clock, or takes no more than the quickest answer.
    for (i32 overhead : {0, 10, 50, 300}) {
        for (i32 time = 1; time <= 200000; time = time * 5 / 4 + 1) {
            for (i32 inc : {0, 5, 10, 100, 1000}) {
                for (i32 togo : {0, 1, 2, 5, 40}) {
                    const TimeLimits l = uciTimeLimits(onClock(time, inc, togo), 0, overhead);
                    ASSERT_LE(l.targetMs, l.budgetMs);
                    if (l.budgetMs == MIN_BUDGET_MS) continue;
                    ASSERT_GE(time - overhead - l.budgetMs, CLOCK_RESERVE_MS)
                        << time << " " << inc << " " << togo << " " << overhead;
                }
            }
        }
    }
}

// Plays the moves of a game against the limits: each move takes what `take` says
// of its limits and then the overhead, and the increment comes after it.
template <class Take>
i32 playMoves(i32 time, i32 inc, i32 togo, i32 overhead, int moves, Take take, i32& lowest) {
    lowest = time;
    for (int move = 0; move < moves; ++move) {
        const i32 left = togo > 0 ? togo - move % togo : 0;
        const TimeLimits l = uciTimeLimits(onClock(time, inc, left), 0, overhead);
        time -= take(l) + overhead;
        lowest = std::min(lowest, time);
        time += inc;
    }
    return time;
}

TEST(TimeAlloc, AnIncrementLargerThanTheOverheadKeepsTheClock) {
    // Every move takes its hard limit, the worst a search may do: the clock never
    // falls below the reserve, and the quickest answer fits in the increment.
    for (const GoClock& c :
         {onClock(1000, 20, 0), onClock(500, 15, 0), onClock(10000, 100, 0), onClock(60, 20, 0)}) {
        i32 lowest = 0;
        playMoves(
            c.time, c.inc, 0, 10, 500, [](const TimeLimits& l) { return l.budgetMs; }, lowest);
        EXPECT_GE(lowest, std::min(c.time - 10 - MIN_BUDGET_MS, CLOCK_RESERVE_MS)) << c.time << "+" << c.inc;
    }
}

TEST(TimeAlloc, APeriodLastsThePeriod) {
    // 40 moves in 10 s, 60 s and 2 s, three periods each: moves that take their
    // target leave more than 5% of the period at its end, moves that take half
    // as much again more than 1%, and every move, even one at its hard limit, is
    // made with the reserve on the clock.
    for (i32 period : {2000, 10000, 60000}) {
        i32 time = period;
        for (int p = 0; p < 3; ++p) {
            i32 lowest = 0;
            time = playMoves(
                time, 0, 40, 10, 40, [](const TimeLimits& l) { return l.targetMs; }, lowest);
            EXPECT_GT(time, period / 20) << period << " period " << p;
            time += period;
        }
        i32 lowest = 0;
        const i32 end = playMoves(
            period, 0, 40, 10, 40,
            [](const TimeLimits& l) { return std::min(l.budgetMs, l.targetMs * 3 / 2); }, lowest);
        EXPECT_GT(end, period / 100) << period;
        playMoves(
            period, 0, 40, 10, 40, [](const TimeLimits& l) { return l.budgetMs; }, lowest);
        EXPECT_GE(lowest, CLOCK_RESERVE_MS - MIN_BUDGET_MS - 10) << period;
    }
}

TEST(TimeAlloc, PollIntervalFollowsTheBudget) {
    const std::pair<i32, u32> cases[] = {
        {0, MIN_POLL_NODES}, {1, MIN_POLL_NODES},   {5, MIN_POLL_NODES},     {10, 512},
        {20, 1024},          {100, MAX_POLL_NODES}, {50000, MAX_POLL_NODES}, {INT32_MAX, MAX_POLL_NODES},
    };
    for (const auto& [budget, nodes] : cases) EXPECT_EQ(pollNodesFor(budget), nodes) << budget;
    // A search on a clock gets the interval of its hard limit; no clock, the usual one.
    EXPECT_EQ(uciTimeLimits(onClock(100, 10, 0), 0, 10).pollNodes, MIN_POLL_NODES);
    EXPECT_EQ(uciTimeLimits(onClock(60000, 0, 0), 0, 10).pollNodes, MAX_POLL_NODES);
    EXPECT_EQ(uciTimeLimits(moveTime(8), 0).pollNodes, 256u);
    EXPECT_EQ(uciTimeLimits({0, 0, 0, 0, false}, 0).pollNodes, NODES_PER_POLL);
}

}  // namespace
