// The limits of the next search (search/go_limits.h), from the protocol mode,
// the search settings, the options and the thread count; a UCI "go" adds its
// own fields to them.
#pragma once
#include "search/go_limits.h"

SearchLimits searchRequest();
