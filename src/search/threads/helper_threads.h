// The helper threads of a parallel search. The thread that runs think() is the
// main thread: it alone reads input, keeps the clock, prints and answers. Each
// helper searches the same root on its own Position, search state and
// evaluation cache, deeper and deeper, and shares only the transposition and
// pawn tables with the others; what it finds reaches the main thread through
// the table. Helpers print nothing and stop when the main thread's search ends.
#pragma once
#include "board/types.h"
#include "search/search_state.h"

// Starts `count` helpers (none for 0) on copies of the current Position, to
// search at most depthLimit plies with aspiration windows of `window`; the
// main thread's search has opened the table generation already. With mayLead
// (a search of one line) a helper's deeper result may become the search's; with
// nodeLimited (a search that a node limit will stop) all threads draw their nodes
// from the shared count of search/threads/node_pool.h.
void helpersStart(int count, int depthLimit, int window, bool mayLead, bool nodeLimited);
// Tells the helpers to stop and waits until they have. Once a shared node limit is
// spent they are not told: each searches the nodes it holds, so that the search
// ends at its limit.
void helpersStop();
// The nodes the helpers have searched in this search, as they last told (after
// helpersStop, all they searched), until the next search starts.
u64 helperNodes();
// The nodes of the search on all its threads: the main thread's and the helpers'
// (since the last searchNodesRestart).
u64 searchNodes();
// The node count of the search starts again, the main thread's and the helpers'
// (at a "ponderhit" that resets the timer); a node limit then counts from here.
void searchNodesRestart();
// After the first iteration: the node limit applies from now on; true when the
// search has already reached it.
bool armNodeLimit(u64 limit);
// A search without helpers starts: no helper's nodes count any more, and no
// node limit is shared.
void helperNodesForget();
// A helper's poll (in place of reading input): tells its node count, and stops
// its search once the main thread has asked.
void helperPoll();

// A helper's deepest completed iteration: its depth (0 for none), score, deepest
// ply and principal variation.
struct HelperResult {
    int plies;
    int score;
    int selDepth;
    int length;
    Move line[MAX_PLY];
};
// Whether a helper has completed the last iteration the search may make (the main
// thread then stops and takes the helper's result).
bool helperDoneLastIteration();
// After helpersStop: the result of the helper that completed the deepest iteration
// beyond `plies` (of equal depths the higher score), or null when none went deeper.
const HelperResult* deeperHelperResult(int plies);
// After helpersStop, in a search whose helpers may lead: when a helper completed
// an iteration deeper than the main thread's last, its line becomes the search's
// (the PV table's first row and the report that closes the search) and its score
// is returned; otherwise `score`.
int takeDeeperHelperResult(int score);
