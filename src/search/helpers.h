// The helper threads of a parallel search. The thread that runs think() is the
// main thread: it alone reads input, keeps the clock, prints and answers. Each
// helper searches the same root on its own Position, search state and
// evaluation cache, deeper and deeper, and shares only the transposition and
// pawn tables with the others; what it finds reaches the main thread through
// the table. Helpers print nothing and stop when the main thread's search ends.
#pragma once
#include "board/types.h"

// True on a helper thread, false on the main thread.
extern constinit thread_local bool searchHelper;

// Starts `count` helpers (none for 0) on copies of the current Position, to
// search at most depthLimit plies with aspiration windows of `window`; the
// main thread's search has opened the table generation already.
void helpersStart(int count, int depthLimit, int window);
// Tells the helpers to stop and waits until they have.
void helpersStop();
// The nodes the helpers have searched in this search, as they last told (after
// helpersStop, all they searched), until the next search starts.
u64 helperNodes();
// The nodes of the search on all its threads: the main thread's and the helpers'
// (since the last helperNodesRestart).
u64 searchNodes();
// Counts the helpers' nodes from now on, as the main thread's count starts again
// (at a "ponderhit" that resets the timer).
void helperNodesRestart();
// A search without helpers starts: no helper's nodes count any more.
void helperNodesForget();
// A helper's poll (in place of reading input): tells its node count, and stops
// its search once the main thread has asked.
void helperPoll();
