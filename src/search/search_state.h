// The record a searching thread works on, and the search constants.
#pragma once
#include "board/types.h"

constexpr int MAX_PLY = 128;
constexpr int MATE_SCORE = 10000;
constexpr int MATE_BOUND = 9872;
// Tablebase wins: TB_WIN_SCORE - ply for a win the tables prove ply plies from
// the root, so the band TB_WIN_BOUND..TB_WIN_SCORE lies below every mate score
// and above every evaluation (losses the same, negated).
constexpr int TB_WIN_SCORE = MATE_BOUND - 1;
constexpr int TB_WIN_BOUND = TB_WIN_SCORE - MAX_PLY;
constexpr int INFINITE_SCORE = 30000;
constexpr int ONE_PLY = 4;

// The "score mate" number of a mate score: moves to mate, negative when mated.
constexpr int mateInMoves(int score) {
    return score > 0 ? (MATE_SCORE + 1 - score) / 2 : (-score - MATE_SCORE) / 2;
}

// The most lines a multi-line search reports.
constexpr int MAX_MULTI_PV = 64;

// A search off the clock makes a checkpoint when it enters a node and the node
// counter is a multiple of this (a power of two, so the test is a mask); a search
// on the clock makes them more often, as its time allows (frontend/time_alloc.h).
constexpr unsigned NODES_PER_POLL = 8192;
static_assert((NODES_PER_POLL & (NODES_PER_POLL - 1)) == 0, "the poll test is a mask");

// Everything the search of one thread reads and writes beyond the board and the
// shared tables: its counters and limits, its output switches, the root moves it
// leaves out, its move-ordering tables and its principal variation. The fields a
// node looks at every time come first, together.
struct SearchState {
    u64 nodes;
    // The search makes a checkpoint when it enters a node whose node counter has none of these
    // bits set (see setPollInterval).
    u64 pollNodeMask;
    // The node count at which the search stops: all ones while no node limit
    // applies; the driver arms it once the first iteration is complete (so that
    // every search has a move to play).
    u64 nodeStopAt;
    bool stop;
    // A helper thread of a parallel search (false on the main thread).
    bool helper;
    // The search prints nothing (the bench, a helper).
    bool outputOff;
    // The root does not print its new best moves (a multi-line search prints its
    // lines once each depth is done).
    bool newBestOutputOff;
    // A helper's number among the helpers.
    i32 helperIndex;
    i32 rootMovesSearched;
    // The deepest ply a node of the current iteration was entered at, quiescence included.
    i32 selDepth;
    // The depth of the last iteration the thread completed in this search, and
    // that iteration's score and principal variation (which a search stopped in
    // the next iteration keeps, while the PV table may already hold a new line).
    i32 completedPlies;
    i32 completedScore;
    i32 completedLength;
    Move completedLine[MAX_PLY];
    // Root moves the next root searches leave out: the lines already found at the
    // current depth of a multi-line search.
    i32 rootExcludedCount;
    Move rootExcluded[MAX_MULTI_PV];
    u64 ttStores;
    // Tablebase probes in the search: positions of at most this many men (0: none)
    // at nodes of at least this depth, whether the fifty-move rule counts, and the
    // probes that gave a result.
    i32 tbProbeMen;
    i32 tbProbeDepth;
    bool tbRule50;
    u64 tbHits;
    Move killer1[MAX_PLY];
    Move killer2[MAX_PLY];
    i32 pvLength[MAX_PLY];
    Move pv[MAX_PLY][MAX_PLY];
    i32 historyScore[128][128];
    // The latest root search: the nodes searched below its best move and below all
    // its moves (what the clock reads of how settled the best move is).
    u64 rootBestMoveNodes;
    u64 rootNodes;
};

// The search record of the thread: each searching thread has its own.
extern constinit thread_local SearchState ss;
// A thread's record as a search starts on it: no node limit, the standard poll
// interval, everything else zero.
void searchStateReset(SearchState& s);
