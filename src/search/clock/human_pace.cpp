#include "search/clock/human_pace.h"

#include <algorithm>

#include "search/checkpoint.h"
#include "search/limits.h"
#include "search/search_host.h"
#include "search/search_state.h"
#include "search/strength.h"

void keepHumanPace() {
    waitForStop();
    if (!activeLimits.uci || !activeLimits.limitStrength) return;
    if (activeLimits.noTimeLimit || activeLimits.fixedTime) return;
    const u64 budget = strengthNodeBudget(activeLimits.uciElo);
    if (budget == 0 || ss.nodes < budget) return;
    // The budget ended the search (inside an iteration it raises the stop flag,
    // which is raised again once the wait is over).
    ss.stop = false;
    searchHost.pause(std::min(activeLimits.timeTargetMs, activeLimits.timeBudgetMs));
    ss.stop = true;
}
