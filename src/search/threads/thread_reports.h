// What the threads of a parallel search share besides the tables: each helper's
// report (its node count as it goes, its deepest completed iteration), the
// request that the helpers stop, and the node count of the whole search. The
// main thread reads the reports; each helper writes its own.
#pragma once
#include "board/types.h"
#include "search/search_state.h"

// A helper's deepest completed iteration: its depth (0 for none), score, deepest
// ply and principal variation.
struct HelperResult {
    int plies;
    int score;
    int selDepth;
    int length;
    Move line[MAX_PLY];
};

// Opens the reports of `count` helpers for a new search (none for 0), with no
// stop asked. With mayLead (a search of one line) a helper's deeper result may
// become the search's.
void threadReportsOpen(int count, bool mayLead);
// Asks the helpers to stop, and whether that has been asked in this search.
void helpersAskStop();
bool helpersAskedToStop();
// A helper's report as it ends its search: its node count, and its tablebase hits.
void helperReportNodes(int helper, u64 nodes);
void helperReportTbHits(int helper, u64 hits);
// A helper's completed iteration: its depth, score and the line of its record.
void helperReportIteration(int helper, int plies, int score);
// A helper completed the last iteration the search may make.
void helperReportLastIteration();

// The nodes the helpers have searched in this search, as they last told (after
// helpersStop, all they searched), until the next search starts.
u64 helperNodes();
// The nodes of the search on all its threads: the main thread's and the helpers'
// (since the last searchNodesRestart).
u64 searchNodes();
// The tablebase hits of the search on all its threads (the helpers' as they
// last told).
u64 searchTbHits();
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

// Whether a helper has completed the last iteration the search may make (the main
// thread then stops and takes the helper's result).
bool helperDoneLastIteration();
// The result of the helper that completed the deepest iteration beyond `plies`
// (of equal depths the higher score), copied into `out`; false when none went
// deeper or the helpers may not lead. The helpers may still be running: each
// result is read whole, as its helper last completed it.
bool deeperHelperResult(int plies, HelperResult& out);
