// The analysed game in PGN: the game's tags (the seven standard ones first,
// then the others as they came, and an Annotator tag), a comment with each
// side's summary, and the moves, each with the evaluation after it from
// White's side ("{+0.35/14}": pawns and the depth; "{#3/20}" White mates in
// three, "{#-3/20}" Black does), a mark for an inaccuracy, a mistake or a
// blunder (?!, ?, ??) and, for a marked move, the search's better move and its
// line as a variation with that move's evaluation.
#pragma once
#include <string>

#include "frontend/analysis/game_analysis.h"

std::string annotatedPgn(const PgnGame& game, const AnalysedGame& analysis);

// The evaluation text of a comment: "+0.35", "-1.20", "0.00", "#3", "#-3".
std::string evaluationText(int whiteScore);
// The summary of one side: "White: average centipawn loss 23, 1 inaccuracy, 0 mistakes, 2 blunders".
std::string summaryText(const char* sideName, const SideSummary& side);
