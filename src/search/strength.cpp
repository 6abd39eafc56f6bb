/*
 * Turns an Elo rating into a node budget and a random bonus per root move. strengthNewSearch sets
 * the range and seed that rootMoveBonus reads, so it must run first.
 */
#include "search/strength.h"

#include <algorithm>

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
    // Linear between table steps: a rating halfway gets the mean of both budgets.
    return low + (high - low) * static_cast<u64>(above % STRENGTH_STEP_ELO) / STRENGTH_STEP_ELO;
}

i32 strengthNoiseCp(i32 elo) {
    if (elo >= UCI_ELO_MAX) return 0;
    return (UCI_ELO_MAX - std::max(elo, UCI_ELO_MIN)) * STRENGTH_NOISE_CP / STRENGTH_NOISE_ELO;
}

i32 rootMoveBonus(Move move) {
    if (rootNoiseCp <= 0) return 0;
    // Ranges from 0 to rootNoiseCp inclusive, and repeats for the same move until the seed
    // changes.
    return static_cast<i32>(mix(rootNoiseSeed ^ move) % static_cast<u64>(rootNoiseCp + 1));
}

void strengthNewSearch(bool limited, i32 elo, u32 entropy) {
    static u64 searches = 0;
    rootNoiseCp = limited ? strengthNoiseCp(elo) : 0;
    // The counter sits above the 32 entropy bits, so repeated entropy still gives a new seed.
    rootNoiseSeed = mix(static_cast<u64>(entropy) ^ (++searches << 32));
}
