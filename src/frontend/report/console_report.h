// The search's records as the console writes them: the line of a new best move,
// the speed line, and the move played with the mate it sees.
#pragma once
#include "search/report/search_report.h"

// Writes the record's lines to standard output (a UCI record writes nothing).
void writeConsoleReport(const SearchReport& record);
