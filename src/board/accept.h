// makeMove's verdict on a move without playing it, for counting legal moves.
#pragma once
#include "board/types.h"
#include "moves/move.h"

// True exactly when makeMove(move) would accept the move. Leaves the Position
// as makeMove and unmakeMove would: the same board and state, and the same
// piece list order (unmake puts a captured piece, and the pawn of a promotion,
// back at the front of its list, whether make accepted the move or not).
bool wouldMakeMove(u32 move);
// The number of moves of the list that makeMove would accept, with the same
// effect on the Position as wouldMakeMove on each of them in list order.
int countAcceptedMoves(const ScoredMove* list, int count);
// The same, copying the accepted moves in order to `accepted`; returns their number.
int keepAcceptedMoves(const ScoredMove* list, int count, ScoredMove* accepted);
