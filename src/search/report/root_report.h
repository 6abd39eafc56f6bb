// What the search last said about its best root move. The lines that close a search
// (the UCI line before "bestmove", the console line of the move played) repeat it
// after the iterations are over, when the PV table's first row may hold another
// line and the node counter has moved on.
#pragma once
#include "board/types.h"
#include "search/report/search_report.h"
#include "search/score_bound.h"
#include "search/search_state.h"

struct RootReport {
    Move move;  // the line's first move; 0 when nothing was reported in this search
    int score;  // as reported: without the strength limit's bonus
    ScoreBound bound;
    int plies;           // the iteration depth
    int selDepth;        // the deepest ply of that iteration
    u64 nodes;           // the node count when it was reported
    Move line[MAX_PLY];  // the PV table's line as it stood
    int length;
    ShownLine shown;  // the UCI line's moves as reported; none in the console
};

// The latest report, and the latest with an exact score.
extern RootReport latestReport;
extern RootReport latestExactReport;

// The first move of the last console score line printed in this search, 0 for none.
extern Move consoleLineMove;

// Forgets the reports of the previous search.
void clearRootReports();
// Records a report on the current line: the PV table's first row, or for a line
// the PV table no longer holds (a fail low, whose first row is being searched again)
// the line of the latest report with the same first move.
void noteRootReport(Move move, int score, ScoreBound bound, int plies, const ShownLine& shown);
// The iteration of the latest report is complete: the deepest ply it reached.
void noteIterationDone(int plies);
// Puts a report's line back into the PV table's first row.
void restorePvLine(const RootReport& r);
