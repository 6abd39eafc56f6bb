// The root of a search in the tablebases: only the moves that keep the best
// tablebase result are searched.
#pragma once
#include "search/limits.h"

// When the current position is in the loaded tables (no castling rights, at
// most SyzygyProbeLimit men and no more than the largest table), narrows the
// limits' root moves (all legal moves, or the "searchmoves" given) to those
// that keep the best result, wins by the shortest distance to the next capture
// or pawn move first (so that the win comes within the fifty-move rule),
// losses by the longest, and gives the limits the score of the root's result
// (search/limits.h). Changes nothing otherwise.
void keepTablebaseRootMoves(SearchLimits& limits);
