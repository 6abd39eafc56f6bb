// The search's checkpoints: where a running search looks at its clock, its node
// limit and its threads, and lets its host obey the input that waits; and what
// the host may ask of it there.
#pragma once
#include "board/types.h"

// Set while the search makes no checkpoint (the bench).
extern bool checkpointsOff;

// The running search makes a checkpoint when it enters a node whose node
// counter has none of the bits of its record's pollNodeMask set: every `nodes`
// nodes (a power of two) while it is on the clock, every NODES_PER_POLL nodes
// off it (a pondering search until "ponderhit", a helper always); and at its
// next node whenever searchAttention is raised.
void setPollInterval(u64 nodes);

void searchCheckpoint();

// Whether the running UCI search was stopped by "stop" (cleared as a search
// starts). A node limit or a strength budget also raises the search's stop
// flag, but only the command ends the wait of a search that holds its answer.
extern bool stopCommanded;
// "stop": the running search stops.
void searchStopCommand();
// "ponderhit": a ponder search goes on the clock (from now on when its limits
// reset the timer on ponderhit); true when the search was pondering.
bool searchPonderhit();

// A UCI "go ponder" or "go infinite" whose search ended by itself (finished, or
// stopped by a node limit or the strength budget) holds its answer until "stop"
// or "ponderhit" (or "quit") arrives; any other search returns at once.
void waitForStop();
