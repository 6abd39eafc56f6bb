// What every search benchmark sets up once: the attack tables, both hash
// tables, and a search that runs off the clock, prints nothing and makes no
// checkpoints.
#pragma once
#include "board/attack.h"
#include "eval/pawn_hash.h"
#include "search/checkpoint.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/tt.h"

inline void benchSearchSetUp() {
    static bool ready = false;
    if (ready) return;
    ensureAttackTables();
    ttAllocate(32);
    pawnHashAllocate(16);
    activeLimits.noTimeLimit = true;
    ss.outputOff = true;
    checkpointsOff = true;
    ready = true;
}
