/*
 * Holds the limits the running search reads, at their defaults until filled.
 */
#include "search/limits.h"

SearchLimits activeLimits{};
