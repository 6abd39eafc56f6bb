// What a running search reads of its input: the poll it makes every so many
// nodes, and the waits of a search that holds its answer.
#pragma once
#include "board/types.h"

// Set while the search must not read standard input (the bench).
extern bool inputPollOff;

// The running search polls when it enters a node whose node counter has none of
// the bits of its record's pollNodeMask set: every NODES_PER_POLL nodes, unless
// its limits ask for a shorter interval (a power of two) for a search on the
// clock. A helper of a parallel search polls every NODES_PER_POLL nodes.
// The search polls every `nodes` nodes (a power of two) while it is on the
// clock; a pondering search polls every NODES_PER_POLL nodes until "ponderhit".
void setPollInterval(u64 nodes);

void pollInput();
// Whether the running UCI search has read "stop" (cleared as a search starts). A
// node limit or a strength budget also raises the search's stop flag, but only the
// command ends the wait of a search that holds its "bestmove".
extern bool stopCommanded;
// A UCI "go ponder" or "go infinite" whose search ended by itself (finished, or
// stopped by a node limit or the strength budget) waits here, reading and obeying
// input, until "stop" or "ponderhit" (or "quit") arrives.
void waitForStop();
// Waits, reading and obeying input as the search's poll does, until `ms` have
// passed since the search started, the hard limit is reached or "stop" arrives.
void waitUntilElapsed(i32 ms);
