// The line shown with a mate score. The search's own line (the PV table's, completed
// from the transposition table) can stop short of the mate or wander off it where
// the table held a move of another search; a line shown with "mate in k" must play
// that mate out. mateLine keeps as much of the search's line as leads on to the
// mate, and a small proof search of its own finds the rest.
#pragma once
#include "board/types.h"

// The most positions one line's proof search may visit: about ten milliseconds.
// It ends sooner when the search's time is up.
constexpr u64 MATE_PROOF_BUDGET = 100000;

// Writes to out (room for `plies` moves) a line from the current position that
// starts with line[0] and ends with the side to move mated or mating after exactly
// `plies` half-moves: the side to move mates when plies is odd, is mated when it is
// even. It keeps the longest beginning of line (count moves) from which the proof
// search finds the rest within its budget; each move after that beginning is one the
// proof search showed to keep the mate at its distance. Where no beginning can be
// completed, out holds the longest beginning the proof search found nothing against
// (at least line[0]). Returns the number of moves written. The position is left as
// it was; nothing of the search (its state, the transposition table) is changed.
int mateLine(const Move* line, int count, int plies, Move* out);
