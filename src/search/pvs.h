// Principal variation search below the root.
#pragma once
#include "search/extension.h"

int searchNode(int alpha, int beta, int depth, bool nullAllowed, bool followPv);

// Searches a move other than the first of its node (root included), just made, for a
// node of `depth` whose moves all get the check extension `checkExt`: a null window
// first, the full window only when the score lands inside it. When `late` (the caller's
// test of the move's number) holds and the move is quiet and unextended in a node
// deeper than LMR_ABOVE_DEPTH, a search one reduction shallower comes first, and the
// full depth is searched only if that beats alpha. Returns the move's score.
int searchLaterMove(Move move, MoveClass mc, int checkExt, int alpha, int beta, int depth, bool late);
