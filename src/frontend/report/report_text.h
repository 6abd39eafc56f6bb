// A line of report text built in a buffer of its own and written whole.
#pragma once
#include <cstddef>

#include "board/types.h"
#include "search/report/search_report.h"

struct ReportText {
    // Room for the longest line: a line of MAX_PLY moves and its numbers.
    char text[2048];
    std::size_t length;
};

// Appends printf-formatted text.
[[gnu::format(printf, 2, 3)]] void appendText(ReportText& out, const char* format, ...);
// Appends the moves, each followed by one space, in the dialect's notation.
void appendMoves(ReportText& out, const ShownLine& line, bool uci);
// Appends one move and a space.
void appendMove(ReportText& out, Move move, bool uci);
// Writes the text to standard output and empties it.
void writeText(ReportText& out);
