/*
 * Defines the search limits shared program-wide, holding SearchLimits' member defaults until first
 * assigned.
 */
#include "search/go_limits.h"

SearchLimits activeLimits{};
