// Ranking the root moves by their tablebase results: the moves that keep the
// best result first, wins by the shortest distance to the next capture or pawn
// move (so that the win comes within the fifty-move rule), losses by the longest.
#pragma once
#include "search/tablebase/tablebase.h"

// The worth of a result for the side that gets it: 2 win, 1 cursed win, 0 draw,
// -1 blessed loss, -2 loss. Without the fifty-move rule a cursed win is a win
// and a blessed loss a loss.
int tbResultWorth(TbWdl wdl, bool rule50);

// Sorts the moves best first (equal moves keep their order) and returns how
// many keep the best result.
int tbRankRootMoves(TbRootResult& root, bool rule50);
