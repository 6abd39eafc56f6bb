// The playing-strength limit: a rating on the scale of the UCI_Elo option turned
// into a node budget per move and a random bonus for each root move, so that a
// weaker setting sees less deep and now and then prefers a move a little worse
// than its best, as a weaker player does.
#pragma once
#include <iterator>

#include "board/types.h"

// The range of the UCI_Elo option. At the top the limit is off in effect: no
// node budget and no bonus, the engine's own strength at 10+0.1.
constexpr i32 UCI_ELO_MIN = 1350;
constexpr i32 UCI_ELO_MAX = 1900;

// The node budget per search at every STRENGTH_STEP_ELO of the range, from
// UCI_ELO_MIN on; between two of them the budget grows in a straight line. The
// top of the range has no budget. Fitted by matches at 10+0.1 against the
// reference engine at the same rating: from 1500 on a straight line of the rating
// over the logarithm of the budget, about 110 points for each doubling; below it
// the budgets that measured their rating (see the README).
constexpr i32 STRENGTH_STEP_ELO = 50;
constexpr u64 STRENGTH_NODES[] = {3300, 3900, 4900, 6100, 8400, 11500, 15800, 21700, 29900, 41000, 56400};
static_assert(UCI_ELO_MIN + STRENGTH_STEP_ELO * static_cast<i32>(std::size(STRENGTH_NODES)) == UCI_ELO_MAX,
              "one budget per step below the top");
// The largest root bonus, in centipawns, grows by this many centipawns per
// STRENGTH_NOISE_ELO rating points below the top.
constexpr i32 STRENGTH_NOISE_CP = 1;
constexpr i32 STRENGTH_NOISE_ELO = 5;

// Nodes per search for a rating; 0 (no budget) at UCI_ELO_MAX.
u64 strengthNodeBudget(i32 elo);
// The largest root bonus for a rating, in centipawns; 0 at UCI_ELO_MAX.
i32 strengthNoiseCp(i32 elo);

// The bonus of each root move during one search: 0 unless the limit is on. The
// think driver draws a new seed for every limited search.
extern i32 rootNoiseCp;
extern u64 rootNoiseSeed;
// A root move's bonus in 0..rootNoiseCp, fixed for the search.
i32 rootMoveBonus(Move move);
// Sets rootNoiseCp and a fresh seed for a new search (rootNoiseCp 0 when the limit
// is off); entropy (the clock's milliseconds) and a count of the searches make
// the seed.
void strengthNewSearch(bool limited, i32 elo, u32 entropy);
