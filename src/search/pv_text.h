// The principal-variation text of the reports, completed from the transposition
// table when the PV table's line is shorter than the iteration, or than the mate
// its score announces.
#pragma once
#include "board/types.h"
#include "search/search_state.h"

constexpr int PV_TEXT_SIZE = 1024;  // room for 128 moves of 6 characters and the NUL

// The line walked through the transposition table.
extern Move ttPvLine[128];

// The moves of the line to report: the PV table's line, or the table walk from its
// first move when that line is shorter than plies (the iteration depth), or shorter
// than reach (the plies to a mate the score announces, 0 for other scores) and the
// walk goes further. Returns the number of moves; line points at them.
int lineToReport(const Move*& line, int plies, int reach);
// The half-move clock at which the game is drawn.
constexpr int FIFTY_MOVE_PLIES = 100;
// The number of the line's first count moves that come before the game would end:
// the line stops with the move that repeats a position of the game or of the line
// before it, or that reaches the fifty-move draw.
int cutAtGameEnd(const Move* line, int count);
// Writes the reported line's moves, cut where the game would end,, each followed by a space, into buffer (of
// PV_TEXT_SIZE bytes); returns the number of moves.
int buildPvText(char* buffer, int plies, int reach = 0);
// The plies from the root to the mate a score announces, 0 for a score that is no mate.
constexpr int matePlies(int score) {
    const int a = score < 0 ? -score : score;
    return a >= MATE_BOUND ? MATE_SCORE - a : 0;
}
// Appends the table's moves from the current position to ttPvLine from index count
// on, as long as they are moves of the position; count grows by their number.
void extendPvFromTt(int& count);
