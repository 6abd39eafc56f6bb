// The search's records as the UCI protocol writes them: "info" lines,
// "bestmove" and the book's "info string".
#pragma once
#include "search/report/search_report.h"

// Writes the record's line to standard output (a console record writes nothing).
void writeUciReport(const SearchReport& record);
