#include "search/search_state.h"

thread_local SearchState ss;
