// One search of an analysed game's position, with its result handed back
// instead of printed: the score of the deepest iteration the search completed,
// that depth and the line. The table is kept from one search to the next, so
// that what the search of one position learnt helps the next.
#pragma once
#include "board/types.h"

// The longest line kept of a search.
constexpr int ANALYSIS_LINE_MAX = 16;

// The deepest search of a position, in plies.
constexpr i32 MAX_ANALYSIS_DEPTH = 63;

struct AnalysisLimits {
    i32 movetimeMs;  // 0: no time limit
    i32 depth;       // plies; 0: no depth limit (the search's own, 50 plies)
    i32 threads;
    // The second look at a move that looks like a blunder (frontend/analysis/
    // game_analysis.h): searched to this many plies without a time limit; 0:
    // twice as long as the others (two plies deeper with a depth limit alone).
    i32 blunderDepth;
};

struct PositionScore {
    int score;  // for the side to move, in centipawns or as a mate score
    int plies;  // the depth it comes from; 0 for a position with no legal move
    int length;
    Move line[ANALYSIS_LINE_MAX];
};

// Searches the current Position (left as it was) within the limits, all its
// moves or, when `only` is a legal move, that move alone. Prints nothing and
// reads no input.
void searchPosition(const AnalysisLimits& limits, PositionScore& out, Move only = 0);
