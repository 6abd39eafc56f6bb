#include "search/strength.h"

#include <algorithm>

#include "search/clock/clock.h"
#include "search/limits.h"
#include "search/search_state.h"

i32 rootNoiseCp = 0;
u64 rootNoiseSeed = 0;

namespace {

u64 mix(u64 x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

}  // namespace

u64 strengthNodeBudget(i32 elo) {
    if (elo >= UCI_ELO_MAX) return 0;
    const i32 above = std::max(elo, UCI_ELO_MIN) - UCI_ELO_MIN;
    const std::size_t step = static_cast<std::size_t>(above / STRENGTH_STEP_ELO);
    const u64 low = STRENGTH_NODES[step];
    if (step + 1 >= std::size(STRENGTH_NODES)) return low;
    const u64 high = STRENGTH_NODES[step + 1];
    return low + (high - low) * static_cast<u64>(above % STRENGTH_STEP_ELO) / STRENGTH_STEP_ELO;
}

i32 strengthNoiseCp(i32 elo) {
    if (elo >= UCI_ELO_MAX) return 0;
    return (UCI_ELO_MAX - std::max(elo, UCI_ELO_MIN)) * STRENGTH_NOISE_CP / STRENGTH_NOISE_ELO;
}

i32 rootMoveBonus(Move move) {
    if (rootNoiseCp <= 0) return 0;
    return static_cast<i32>(mix(rootNoiseSeed ^ move) % static_cast<u64>(rootNoiseCp + 1));
}

void strengthNewSearch(bool limited, i32 elo) {
    static u64 searches = 0;
    rootNoiseCp = limited ? strengthNoiseCp(elo) : 0;
    rootNoiseSeed = mix(static_cast<u64>(static_cast<u32>(nowMs())) ^ (++searches << 32));
}

void keepHumanPace() {
    waitForStop();
    if (!activeLimits.uci || !activeLimits.limitStrength) return;
    if (activeLimits.noTimeLimit || activeLimits.fixedTime) return;
    const u64 budget = strengthNodeBudget(activeLimits.uciElo);
    if (budget == 0 || ss.nodes < budget) return;
    // The budget ended the search (inside an iteration it raises the stop flag,
    // which is raised again once the wait is over).
    ss.stop = false;
    waitUntilElapsed(std::min(activeLimits.timeTargetMs, activeLimits.timeBudgetMs));
    ss.stop = true;
}
