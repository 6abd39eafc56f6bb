// The search of a UCI MultiPV above one: several root lines at each depth.
#pragma once

// At each depth the best move is searched with the full window, then the best of
// the moves left, and so on, until `wanted` lines are found or no move is left;
// the lines are reported together, best first, once the depth is done. A stop
// leaves the last completed depth's best move (or, when the new depth already
// has its first line, that one) for the report. Returns the best line's score.
int runMultiLine(int depthLimit, int wanted);
