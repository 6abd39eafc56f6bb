// SearchLimits: everything one search is asked to do, as a value. The front end
// fills one for each search and hands it to think() (search/think.h): how the
// search talks (the UCI dialect or the console's), how deep and how long it may
// search, the node, mate and root-move limits of a UCI "go", the lines to report,
// the strength limit, whether the book may answer, and the threads to search on.
#pragma once
#include "board/types.h"
#include "moves/move.h"
#include "search/search_state.h"
#include "search/strength.h"

struct SearchLimits {
    bool uci = false;    // the UCI dialect (its input and its records); else the console's
    i32 engineSide = 0;  // the side the console engine plays: its scores are shown from White's side
    i32 maxDepth = 0;    // iterations (see iterationLimit in search/think.h)
    bool noTimeLimit = false;
    i32 timeBudgetMs = 50000;  // the hard limit
    i32 timeTargetMs = 30000;  // the soft target
    bool fixedTime = false;    // the budget is the whole time: no soft target
    // The search makes a checkpoint (its clock; the input that waits) every this
    // many nodes (a power of two) while it is on the clock; off the clock every
    // NODES_PER_POLL nodes.
    u32 pollNodes = NODES_PER_POLL;
    // A ponder search: "ponderhit" puts it on the clock. In any other search
    // (a "go infinite" among them) "ponderhit" changes nothing.
    bool ponder = false;
    // "ponderhit" restarts the clock (the Reset Timer On Ponderhit option).
    bool resetTimerOnPonderhit = false;
    // The UCI "go" asked for "ponder" or "infinite": a search that ends by itself
    // before "stop" (or "ponderhit") holds its "bestmove" until one arrives.
    bool waitForStop = false;
    // The book may answer (it is on, and the search is for a game on a clock).
    bool bookAllowed = false;
    u64 nodes = 0;      // stop once this many nodes are searched; 0: no node limit
    i32 mateMoves = 0;  // stop once a mate in this many moves or fewer is found; 0: none
    i32 multiPv = 1;    // root lines reported by a UCI search
    // The playing-strength limit and its rating (search/strength.h).
    bool limitStrength = false;
    i32 uciElo = UCI_ELO_MAX;
    // The threads to search on, the main thread among them.
    i32 threads = 1;
    i32 rootMoveCount = 0;  // 0: every legal root move
    // The root is a position of the tablebases, and the score its result shows
    // in the lines of a search of one line, where the search finds no mate and
    // no tablebase result of its own (frontend/tablebase_root.h).
    bool tbRoot = false;
    i32 tbRootScore = 0;
    Move rootMoves[MAX_MOVES]{};
};

// The limits of the running search: think() copies its own here, and only the
// running search changes them ("ponderhit" puts a ponder search on the clock).
extern SearchLimits activeLimits;
