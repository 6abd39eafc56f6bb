// Ranking the root moves by their tablebase results: the moves that keep the
// best result first, wins by the shortest distance to the next capture or pawn
// move, losses by the longest. The moves a search keeps are those of the best
// result and, for a win or a loss, of the best distance: a win played that way
// comes within the fifty-move rule whatever the defence (each move brings the
// next capture or pawn move nearer), and a loss lasts as long as it can.
#pragma once
#include "search/tablebase/tablebase.h"

// The worth of a result for the side that gets it: 2 win, 1 cursed win, 0 draw,
// -1 blessed loss, -2 loss. Without the fifty-move rule a cursed win is a win
// and a blessed loss a loss.
int tbResultWorth(TbWdl wdl, bool rule50);

// Sorts the moves best first (equal moves keep their order) and returns how
// many are as good as the first: of its result and, unless that is a draw (or a
// cursed win or blessed loss, a draw by the fifty-move rule), of its distance.
int tbRankRootMoves(TbRootResult& root, bool rule50);
