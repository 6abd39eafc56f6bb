// The principal variation of the reports, completed from the transposition
// table when the PV table's line is shorter than the iteration, or than the mate
// its score announces.
#pragma once
#include "board/types.h"
#include "search/report/search_report.h"
#include "search/score_bound.h"
#include "search/search_state.h"

// The line walked through the transposition table.
extern Move ttPvLine[128];

// The moves of the line to report with a score: the PV table's line, or the table
// walk from its first move when that line is shorter than plies (the iteration
// depth). With a mate score the line is that mate: an exact mate score gets the
// line that plays the mate out (see mateLine), from the PV table's line and the
// table's moves after it; a mate score that is only a bound gets the first move
// alone, as nothing says how the moves after it go on to a mate. Returns the number
// of moves; line points at them.
int lineToReport(const Move*& line, int plies, int score, ScoreBound bound);
// The number of the line's first count moves that come before the game would end:
// the line stops with the move that repeats a position of the game or of the line
// before it, or that reaches the fifty-move draw.
int cutAtGameEnd(const Move* line, int count);
// The reported line's moves, cut where the game would end, into line; returns
// their number.
int buildPvLine(ShownLine& line, int plies, int score = 0, ScoreBound bound = ScoreBound::Exact);
// The plies from the root to the mate that a score's "mate k" announces: 2k - 1 when
// the side to move mates, 2|k| when it is mated; 0 for a score that is no mate. (The
// search's own count can be a ply more, 9994 for a mate at ply 5: both read "mate 3".)
constexpr int matePlies(int score) {
    if (score >= MATE_BOUND) return 2 * ((MATE_SCORE + 1 - score) / 2) - 1;
    if (score <= -MATE_BOUND) return 2 * ((MATE_SCORE + score) / 2);
    return 0;
}
// Appends the table's moves from the current position to ttPvLine from index count
// on, as long as they are moves of the position; count grows by their number.
void extendPvFromTt(int& count);
