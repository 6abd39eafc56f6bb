// The records of a running search: the root's current move and progress, the
// UCI line of a principal variation and the console line of a new best move,
// each handed to the host (search/search_host.h).
#pragma once
#include "board/types.h"
#include "search/report/search_report.h"
#include "search/score_bound.h"

// Milliseconds since the search started, and nodes per second.
struct SearchSpeed {
    i32 elapsed;
    u64 nps;
};
SearchSpeed searchSpeed();

// A record of the kind with the search's time, nodes (all threads), speed and
// table use filled in.
SearchReport timedReport(ReportKind kind);

// The root starts on its k-th move; every seventh also reports the progress.
void reportCurrentMove(Move move, int k);
// The report of a new best root move: the UCI line with its moves, or the
// console line (none for a one-move line).
void reportNewBest(int score, int depth, ScoreBound bound = ScoreBound::Exact);
// The UCI line of the current principal variation; multipv 0 reports no rank.
void reportUciLine(int multipv, int score, ScoreBound bound, int depth);
// The same with the moves already chosen (plies: the iteration depth in plies).
void reportUciLineMoves(int multipv, int score, ScoreBound bound, int plies, int selDepth,
                        const ShownLine& line);
// The console line: depth, nodes, the score and the line.
void reportConsoleLine(int score, int depth, ScoreBound bound, u64 nodes);
