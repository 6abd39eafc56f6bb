// The analysed game in PGN: the game's tags (the seven standard ones first,
// then the others as they came, and an Annotator tag), the game's own comment
// before its first move, a comment with each side's summary, and the moves,
// each with a mark for an inaccuracy, a mistake or a blunder (?!, ?, ??), the
// game's own comment after it, the evaluation after it from White's side in a
// comment of its own ("{+0.35/14}": pawns and the depth; "{#3/20}" White mates
// in three, "{#-3/20}" Black does) and, for a marked move, the search's better
// move and its line as a variation with that move's evaluation. A game read up
// to a fault ends with a comment that names it, and the result "*".
#pragma once
#include <string>

#include "frontend/analysis/game_analysis.h"

std::string annotatedPgn(const PgnGame& game, const AnalysedGame& analysis);

// The evaluation text of a comment: "+0.35", "-1.20", "0.00", "#3", "#-3".
std::string evaluationText(int whiteScore);
// The summary of one side: "White: average centipawn loss 23, 1 inaccuracy, 0 mistakes, 2 blunders".
std::string summaryText(const char* sideName, const SideSummary& side);
