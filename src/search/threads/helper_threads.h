// The helper threads of a parallel search. The thread that runs think() is the
// main thread: it alone keeps the clock, makes the checkpoints at which the front
// end obeys the input, and hands over the reports and the answer. Each
// helper searches the same root on its own Position, search state and
// evaluation cache, deeper and deeper, and shares only the transposition and
// pawn tables with the others; what it finds reaches the main thread through
// the table and its report (search/threads/thread_reports.h). Helpers print
// nothing and stop when the main thread's search ends.
#pragma once

// The helpers are the workers of the search's thread pool (search/threads/
// thread_pool.h), made once and kept from one search to the next. Resizes it to
// `count` helpers between searches and returns how many it has: fewer when the
// system can't create more threads (the caller says so).
int helperThreadsResize(int count);
// The helpers the pool holds.
int helperThreadsAvailable();

// Starts `count` helpers (none for 0; at most as many as the pool holds) on copies
// of the current Position, to search at most depthLimit plies with aspiration
// windows of `window`, and returns how many it started; the main thread's search
// has opened the table generation already. With mayLead (a search of one line) a
// helper's deeper result may become the search's; with nodeLimited (a search that
// a node limit will stop) all threads draw their nodes from the shared count of
// search/threads/node_pool.h.
int helpersStart(int count, int depthLimit, int window, bool mayLead, bool nodeLimited);
// Tells the helpers to stop at their next node, without waiting for them (none
// is told once a shared node limit is spent, as below).
void helpersAskToStop();
// Tells the helpers to stop and waits until they have. Once a shared node limit is
// spent they are not told: each searches the nodes it holds, so that the search
// ends at its limit.
void helpersStop();
