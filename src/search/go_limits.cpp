#include "search/go_limits.h"

GoLimits goLimits{0, 0, 0, {}, 1, 0, 1};
constinit thread_local u64 nodeStopAt = ~0ULL;

void goLimitsReset() {
    goLimits.nodes = 0;
    goLimits.mateMoves = 0;
    goLimits.rootMoveCount = 0;
    goLimits.bookAllowed = 1;
    goLimits.ponder = 0;
    goLimits.threads = 1;
}
