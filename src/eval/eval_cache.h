// A small cache of recent evaluations for the search.
#pragma once

// evaluate() of the Position, answered from the cache when the same position
// (same hash key and side to move) was evaluated lately. The score depends on
// nothing but the board and the side to move, so the answer is always
// evaluate()'s own; only positions whose hash key stands for their board (set
// from FEN, then changed by make, unmake and the null move) may be asked.
int cachedEvaluate();
