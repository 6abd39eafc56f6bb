#include "search/settings.h"

// Start values.
EngineSettings settings = {
    .uciMode = 0,
    .noTimeLimit = 0,
    .engineSide = 0,
    .maxDepth = 0,
    .timeBudgetMs = 50000,
    .timeTargetMs = 30000,
    .fixedTime = 0,
    .searchStartMs = 0,
    .aspirationWindow = 20,
    .resetTimerOnPonderhit = 0,
    .bookEnabled = 0,
    .waitForStop = 0,
    .multiPv = 1,
    .limitStrength = 0,
    .uciElo = 1900,
    .moveOverheadMs = 10,
    .ponderOption = 0,
};
