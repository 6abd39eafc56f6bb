// "analyse": every game of a PGN file analysed and written out annotated,
// with an evaluation graph per game when asked.
#pragma once
#include <cstdio>

#include "frontend/analysis/analyse_options.h"

// Runs the analysis of the request. Messages (a game's fault with its number
// and line, a file that can't be opened or written, the closing count) go to
// `messages`. The Position, the Chess960 switch and the search's limits are
// as they were afterwards. Returns 0 when every game was read and analysed
// and everything written, else 1.
int runAnalysis(const AnalyseRequest& request, std::FILE* messages);
