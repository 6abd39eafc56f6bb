#include "search/search_state.h"

#include <cstring>

namespace {

// A record as a thread starts with it: no node limit, the standard poll interval.
constexpr SearchState freshSearchState() {
    SearchState s{};
    s.pollNodeMask = NODES_PER_POLL - 1;
    s.nodeStopAt = ~0ULL;
    return s;
}

}  // namespace

constinit thread_local SearchState ss = freshSearchState();

void searchStateReset(SearchState& s) {
    std::memset(&s, 0, sizeof s);
    s.pollNodeMask = NODES_PER_POLL - 1;
    s.nodeStopAt = ~0ULL;
}
