#include "frontend/time_alloc.h"

#include <algorithm>
#include <cstring>

#include "frontend/number.h"

namespace {

// The limits by the table of cases, in 64 bits so that no clock value can
// overflow on the way.
void tableLimits(i64 time, i64 inc, i64 togo, i64& hard, i64& soft) {
    if (togo == 0 && inc == 0) {
        soft = time / 40;
        hard = time / 8;
    } else if (togo == 0) {
        soft = time / 30 + inc;
        hard = std::max(time / 4, inc - 100);
    } else if (togo == 1) {
        soft = time / 2;
        hard = std::min(time / 2, time - 500);
    } else if (inc != 0) {
        soft = time / std::min<i64>(togo, 30) + inc;
        hard = inc + std::min(4 * time / togo, time / 3);
    } else {
        soft = time / std::min<i64>(togo, 20);
        hard = std::min(4 * time / togo, time / 3);
    }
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

TimeLimits uciTimeLimits(const GoClock& clock, i32 previousTargetMs, i32 overheadMs) {
    const i64 time = clock.time - std::max<i64>(overheadMs, 0);
    // A negative increment or moves-to-go count means nothing sensible: none.
    const i64 inc = std::max<i64>(clock.inc, 0);
    const i64 togo = std::max<i64>(clock.movesToGo, 0);

    i64 hard = 0;
    i64 soft = previousTargetMs;
    bool fixed = false;
    if (clock.moveTime != 0) {
        const i64 moveTime = clock.moveTime;
        hard = moveTime - std::min<i64>(moveTime / 40, 100);
        fixed = true;
    } else if (!clock.timeGiven) {
        // No clock at all: both limits are 0 and the search stops at its
        // first time check, after one poll interval of nodes.
        return {0, 0, false};
    } else {
        tableLimits(time, inc, togo, hard, soft);
    }

    // Never plan past the clock: keep a margin back from the time left, so a
    // large increment with little time left cannot make the engine overstep.
    if (clock.timeGiven) {
        const i64 left = std::max<i64>(time, 0);
        const i64 margin = std::clamp<i64>(left / CLOCK_MARGIN_DIVISOR, 1, CLOCK_MARGIN_MS);
        const i64 cap = left - margin;
        hard = std::min(hard, cap);
        if (!fixed) soft = std::min(soft, cap);
    }
    // A limit that came out at nothing still lets the search run to its
    // first time check and name a move.
    hard = std::max<i64>(hard, MIN_BUDGET_MS);
    if (!fixed) soft = std::clamp<i64>(soft, 0, MAX_TARGET_MS);
    return {saturate32(hard), saturate32(soft), fixed};
}
