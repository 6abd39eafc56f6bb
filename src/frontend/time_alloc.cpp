#include "frontend/time_alloc.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "frontend/number.h"
#include "search/search_state.h"

namespace {

// The hard limit by the table of cases, in 64 bits so that no clock value can
// overflow on the way.
i64 tableHardLimit(i64 time, i64 inc, i64 togo) {
    if (togo == 0 && inc == 0) return time / 8;
    if (togo == 0) return std::max(time / 4, inc - 100);
    if (togo == 1) return std::min(time / 2, time - 500);
    if (inc != 0) return inc + std::min(4 * time / togo, time / 3);
    return std::min(4 * time / togo, time / 3);
}

// The most moves that `available` ms can pay for when each move after the first
// costs `cost` ms beyond its increment and each is to search for at least as long
// as that: n moves take (n - 1) * cost of overheads and n * cost of search, so
// (2n - 1) * cost <= available. Planning for more would leave a short clock with
// a large overhead nothing to search with. Unlimited when the increments pay for
// the overheads.
i64 affordableMoves(i64 available, i64 cost) {
    if (cost <= 0) return INT32_MAX;
    return std::max<i64>((available + cost) / (2 * cost), 1);
}

// The limits of a search on the clock. time is what is left after this move's
// overhead. The moves planned for (this one and those after it up to the end of
// the period, or a horizon without moves to go) share what the clock holds
// beyond the reserve, with the increments still to come less their overheads;
// when the overheads outweigh the increments, that is time the clock must keep
// for them, and no search is planned into it either.
TimeLimits clockLimits(i64 time, i64 inc, i64 togo, i64 overhead) {
    // A period's moves must all be made before its time comes: all are planned.
    // Without moves to go the horizon is a guess, cut to the moves the clock can pay.
    const i64 horizon = inc > 0 ? PLAN_MOVES_WITH_INCREMENT : PLAN_MOVES_SUDDEN_DEATH;
    const i64 planned =
        togo > 0 ? togo : std::min(horizon, affordableMoves(time - CLOCK_RESERVE_MS, overhead - inc));
    const i64 later = (planned - 1) * (inc - overhead);
    const i64 shared = time - CLOCK_RESERVE_MS + later;
    const i64 shares = togo > 0 ? togo + PERIOD_SPARE_MOVES : planned;
    // Never past what the clock can give up now: the time left less the reserve
    // and whatever the moves to come need beyond their increments.
    const i64 cap = time - CLOCK_RESERVE_MS + std::min<i64>(later, 0);
    i64 soft = std::max<i64>(shared / shares, 0);
    i64 hard = std::min({tableHardLimit(time, inc, togo), HARD_TARGET_RATIO * soft, cap});
    hard = std::max<i64>(hard, MIN_BUDGET_MS);
    soft = std::min({soft, hard, static_cast<i64>(MAX_TARGET_MS)});
    return {saturate32(hard), saturate32(soft), false, pollNodesFor(saturate32(hard))};
}

}  // namespace

bool goField(const char* args, const char* keyword, i32& value) {
    const char* found = std::strstr(args, keyword);
    if (found == nullptr) return false;
    const std::size_t offset = std::strlen(keyword) + 1;
    return readInt(found + std::min(offset, std::strlen(found)), value);
}

GoClock readGoClock(const char* args, int side) {
    i32 wtime = 0, btime = 0, winc = 0, binc = 0, movesToGo = 0, moveTime = 0;
    const bool wtimeGiven = goField(args, "wtime", wtime);
    const bool btimeGiven = goField(args, "btime", btime);
    goField(args, "winc", winc);
    goField(args, "binc", binc);
    goField(args, "movestogo", movesToGo);
    goField(args, "movetime", moveTime);
    const bool white = side == 0;
    return {
        .time = white ? wtime : btime,
        .inc = white ? winc : binc,
        .movesToGo = movesToGo,
        .moveTime = moveTime,
        .timeGiven = white ? wtimeGiven : btimeGiven,
    };
}

u32 pollNodesFor(i32 budgetMs) {
    // Nodes in a POLL_BUDGET_SHARE-th of the budget at a million nodes a second.
    const i64 share = std::max<i64>(budgetMs, 0) * 1000 / POLL_BUDGET_SHARE;
    const u64 nodes = static_cast<u64>(std::clamp<i64>(share, MIN_POLL_NODES, MAX_POLL_NODES));
    return static_cast<u32>(std::bit_floor(nodes));
}

TimeLimits uciTimeLimits(const GoClock& clock, i32 previousTargetMs, i32 overheadMs) {
    const i64 overhead = std::max<i64>(overheadMs, 0);
    const i64 time = clock.time - overhead;
    // A negative increment or moves-to-go count means nothing sensible: none.
    const i64 inc = std::max<i64>(clock.inc, 0);
    const i64 togo = std::max<i64>(clock.movesToGo, 0);

    if (clock.moveTime == 0) {
        // No clock at all: both limits are 0 and the search stops at its first
        // time check, after the usual poll interval of nodes.
        if (!clock.timeGiven) return {0, 0, false, NODES_PER_POLL};
        return clockLimits(time, inc, togo, overhead);
    }

    const i64 moveTime = clock.moveTime;
    i64 hard = moveTime - std::min<i64>(moveTime / 40, 100);
    // A movetime longer than the clock: keep a margin back from the time left.
    if (clock.timeGiven) {
        const i64 left = std::max<i64>(time, 0);
        const i64 margin = std::clamp<i64>(left / CLOCK_MARGIN_DIVISOR, 1, CLOCK_MARGIN_MS);
        hard = std::min(hard, left - margin);
    }
    // A limit that came out at nothing still lets the search run to its
    // first time check and name a move.
    hard = std::max<i64>(hard, MIN_BUDGET_MS);
    return {saturate32(hard), previousTargetMs, true, pollNodesFor(saturate32(hard))};
}
