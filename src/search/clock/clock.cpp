/*
 * Reads the wall clock in milliseconds and raises the stop flag once the budget is spent.
 */
#include "search/clock/clock.h"

#include <sys/time.h>

#include "search/limits.h"
#include "search/search_state.h"

i32 searchStartMs = 0;

i32 nowMs() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    const u64 ms = static_cast<u64>(tv.tv_sec) * 1000 + static_cast<u64>(tv.tv_usec) / 1000;
    return static_cast<i32>(static_cast<u32>(ms));
}

// Unsigned subtraction stays right across a wrap: 5 minus 0xFFFFFFFB gives 10.
i32 elapsedMs(i32 since) { return static_cast<i32>(static_cast<u32>(nowMs()) - static_cast<u32>(since)); }

void checkTime() {
    if (elapsedMs(searchStartMs) >= activeLimits.timeBudgetMs) ss.stop = true;
}
