// The lines that close a search's report: in UCI the line printed just before
// "bestmove", which runners copy into their game records; in the console the score
// line of the move played, when the last line shown began with another move.
#pragma once
#include "board/types.h"

// UCI: depth and seldepth of the report the move played comes from, its score
// (without a bound), the nodes, time, speed and table use of the whole search, and
// its line. A move the search reported nothing on gets the line of depth 0. best is 0
// when the side to move has no move: "score mate 0" when it is mated, "score cp 0"
// when it is stalemated, and no line.
void reportClosingLine(Move best);
// UCI: the line of a move played without a search (a book move): depth 0 and the
// static evaluation of the position after it, for the side that plays it.
void reportDepthZeroLine(Move move);
// Console: the score line of the move played (depth, nodes, score and line as the
// search last reported them), unless the last score line printed began with it.
void reportPlayedMoveLine(Move best);
