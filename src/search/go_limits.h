// What one UCI "go" asks of the search beyond the clock and the depth: a node
// count, a mate distance, the root moves to consider, and whether the search is
// for a game on a clock (the only kind that may answer from the book). The UCI
// "go" fills it; every other search starts from goLimitsReset.
#pragma once
#include "board/types.h"
#include "moves/move.h"

struct GoLimits {
    u64 nodes;          // stop once this many nodes are searched; 0: no node limit
    i32 mateMoves;      // stop once a mate in this many moves or fewer is found; 0: none
    i32 rootMoveCount;  // 0: every legal root move
    Move rootMoves[MAX_MOVES];
    u8 bookAllowed;  // a game on a clock: the book may answer
    // A ponder search: "ponderhit" puts it on the clock. In any other search
    // (a "go infinite" among them) "ponderhit" changes nothing.
    u8 ponder;
    // The threads to search on, the main thread among them (the Threads option).
    i32 threads;
};

extern GoLimits goLimits;

// No node, mate or move limit, the book allowed, no ponder: a console or EPD search.
void goLimitsReset();
// The node count at which the search stops, armed by the driver once the first
// iteration is complete (so that every search has a move to play); all ones
// while no node limit applies.
// Each thread has its own: a helper never stops by the count.
extern constinit thread_local u64 nodeStopAt;
