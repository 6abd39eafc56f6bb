#include "search/checkpoint.h"

#include "search/clock/clock.h"
#include "search/limits.h"
#include "search/search_host.h"
#include "search/search_state.h"
#include "search/threads/node_pool.h"
#include "search/threads/thread_reports.h"

bool checkpointsOff = false;
bool stopCommanded = false;

namespace {

// The interval of the search's clock, for a pondering search to take up at "ponderhit".
u64 clockPollNodeMask = NODES_PER_POLL - 1;

}  // namespace

void setPollInterval(u64 nodes) {
    clockPollNodeMask = nodes - 1;
    ss.pollNodeMask = activeLimits.noTimeLimit ? NODES_PER_POLL - 1 : clockPollNodeMask;
}

void searchStopCommand() {
    ss.stop = true;
    stopCommanded = true;
}

bool searchPonderhit() {
    if (!activeLimits.ponder) return false;
    activeLimits.ponder = false;
    activeLimits.noTimeLimit = false;
    ss.pollNodeMask = clockPollNodeMask;
    if (activeLimits.resetTimerOnPonderhit) {
        searchStartMs = nowMs();
        searchNodesRestart();
    }
    return true;
}

void searchCheckpoint() {
    if (ss.helper) {
        helperPoll();
        return;
    }
    searchAttention.store(false, std::memory_order_relaxed);
    // Once stopped, the search only unwinds: what the interface sends after
    // "stop" (the next position and go) is left for the front end's loop.
    if (checkpointsOff || ss.stop) return;
    searchHost.checkpoint();
    if (!activeLimits.noTimeLimit) checkTime();
    // The node limit counts the helpers' nodes too.
    if (ss.nodeStopAt != ~0ULL && !nodePoolOn() && ss.nodes + helperNodes() >= ss.nodeStopAt) ss.stop = true;
    // A helper has completed the last iteration: its result is the search's.
    if (helperDoneLastIteration()) ss.stop = true;
}

void waitForStop() {
    if (activeLimits.uci && activeLimits.waitForStop && activeLimits.noTimeLimit && !stopCommanded)
        searchHost.hold();
}
