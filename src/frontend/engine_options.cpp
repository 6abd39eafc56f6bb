#include "frontend/engine_options.h"

#include "search/strength.h"

// Start values.
EngineOptions options = {
    .multiPv = 1,
    .limitStrength = 0,
    .uciElo = UCI_ELO_MAX,
    .bookEnabled = 0,
    .moveOverheadMs = 10,
    .resetTimerOnPonderhit = 0,
    .ponder = 0,
    .showWdl = 0,
};
