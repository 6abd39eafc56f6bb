// Counting the last ply of perft without playing each move.
#pragma once
#include "moves/move.h"

// The number of moves of the list that makeMove would accept in the current
// Position, found with a legality test in place of make and unmake. The
// Position is left exactly as making and unmaking each move in turn would
// leave it, the order of the piece lists included: every capture puts the
// captured piece back at the front of its list. Castling, en passant and
// promotions, and every move of a position in check, are still made and
// unmade. `inCheck` is whether the side to move is in check.
u64 countLegalLeaves(const ScoredMove* list, int count, bool inCheck);

// Whether the side to move, not in check, can have its last ply counted by
// countLegalLeavesWithoutList: no pawn of it about to promote.
bool countableWithoutList();
// The same count as countLegalLeaves over the generated moves, with the same
// effect on the Position, found without generating a move list.
u64 countLegalLeavesWithoutList();
