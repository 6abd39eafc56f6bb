// Iterative deepening and the result report.
#pragma once
#include "board/types.h"
#include "search/limits.h"

// Iterations beyond this many plies would put the root's children past the
// largest storable depth and search them as leaves.
constexpr int MAX_ITERATIONS = 63;

// Searches the current position within the limits and reports (and, at the
// console, plays) the move found; the book answers first when the limits allow it.
void think(const SearchLimits& limits);
// The iteration limit for a maxDepth setting: 0 means 50, a negative limit one ply.
int iterationLimit(int maxDepth);
// Clears what a new search starts without (nodes, stop, PV, history) and opens a new
// table generation; killers are kept.
void prepareSearch();
// Runs the iterations 1..depthLimit with aspiration windows and the time rules
// of activeLimits; returns the last score. In console mode the node counts of all iterations are
// added to totalNodes.
int runIterations(int depthLimit, u64& totalNodes);
