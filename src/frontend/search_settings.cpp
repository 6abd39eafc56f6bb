/*
 * Defines the shared search settings, with both time limits in force from the start.
 */
#include "frontend/search_settings.h"

SearchSettings searchSettings = {
    .engineSide = 0,
    .maxDepth = 0,
    .noTimeLimit = 0,
    .timeBudgetMs = START_TIME_BUDGET_MS,
    .timeTargetMs = START_TIME_TARGET_MS,
    .fixedTime = 0,
};
