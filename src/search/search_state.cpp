#include "search/search_state.h"

constinit thread_local SearchState ss{};
