// The node limit of a search on several threads. The main thread searches its
// first iteration alone (every search has a move to play); from then on each
// thread counts its nodes only within grants it draws from one shared count of
// the nodes left, so that the threads together never pass the limit. The grants
// shrink as the count runs low, and every thread uses up what it holds before the
// search ends: the search ends at the limit or a few nodes below it.
#pragma once
#include "board/types.h"

// Opens the count for a search on `threads` threads (the main thread among them),
// or leaves it off (no shared limit: the threads' own nodeStopAt alone applies).
void nodePoolStart(bool on, int threads);
bool nodePoolOn();
// The limit applies from now on: the main thread has counted `counted` nodes, and
// draws its next ones from the count. Armed once: later calls change nothing.
void nodePoolArm(u64 limit, u64 counted);
// Whether the limit is armed (the helpers wait for it before they search).
bool nodePoolArmed();
// Draws nodes for the calling thread's next stretch of search: moves its record's
// nodeStopAt on and returns true, or returns false when nothing is left (always
// when the count is off).
bool nodeGrant();
// Whether the count is open, armed and has nothing left.
bool nodePoolSpent();
// The search's node count starts again (a ponderhit that resets it): the nodes it
// had counted no longer count against the limit.
void nodePoolForgive(u64 counted);
