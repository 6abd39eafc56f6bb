// What the search does as it enters a node below the root: now and then it lets
// the input and the clock in (the poll), and it watches the node limit always.
#pragma once
#include "search/input/search_poll.h"
#include "search/search_state.h"
#include "search/threads/node_pool.h"

// False, with the stop flag raised, when the search is at its node limit and may
// enter no node more.
[[gnu::always_inline]] inline bool enterNode() {
    if ((ss.nodes & ss.pollNodeMask) == 0) pollInput();
    if (ss.nodes >= ss.nodeStopAt && !nodeGrant()) {
        ss.stop = true;
        return false;
    }
    return true;
}
