#include "search/go_limits.h"

SearchLimits activeLimits{};
constinit thread_local u64 nodeStopAt = ~0ULL;
