// The limits of the next search (search/limits.h), from the protocol mode,
// the search settings, the options and the thread count; a UCI "go" adds its
// own fields to them.
#pragma once
#include "search/limits.h"

SearchLimits searchRequest();
