// What the search does as it enters a node below the root: now and then, or at
// once when its host asks, it makes a checkpoint; and it watches the node limit
// always.
#pragma once
#include <atomic>

#include "search/checkpoint.h"
#include "search/search_host.h"
#include "search/search_state.h"
#include "search/threads/node_pool.h"

// False, with the stop flag raised, when the search is at its node limit and may
// enter no node more.
[[gnu::always_inline]] inline bool enterNode() {
    if ((ss.nodes & ss.pollNodeMask) == 0 || searchAttention.load(std::memory_order_relaxed))
        searchCheckpoint();
    if (ss.nodes >= ss.nodeStopAt && !nodeGrant()) {
        ss.stop = true;
        return false;
    }
    return true;
}
