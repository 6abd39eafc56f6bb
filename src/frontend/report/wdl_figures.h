// The "wdl W D L" of the UCI info lines (option UCI_ShowWDL): the chances of a
// win, a draw and a loss, per mille, for the side to move at the root. Where
// the tablebases know the root, a line's figures are its first move's result
// in them (1000 for the result, the fifty-move rule counted as the option
// Syzygy50MoveRule says); elsewhere they come from the engine's model of the
// line's score and the root's material (eval/wdl_model.h).
#pragma once
#include "eval/wdl_model.h"
#include "search/report/search_report.h"

// Before each search: the root's material, and its moves' results when the
// tables know it. Runs on the thread that starts the search, on its Position.
void wdlFiguresNewSearch();

// The figures of a line of the search: its score for the side to move, and its moves.
Wdl wdlFiguresOfLine(int score, const ShownLine& line);
