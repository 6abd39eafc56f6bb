// The analysis of one game: every position of its main line searched, the
// last first, and every move judged against the search of the position it
// was played from.
#pragma once
#include <vector>

#include "frontend/analysis/move_judgement.h"
#include "frontend/analysis/pgn_reader.h"
#include "frontend/analysis/position_search.h"

struct SideSummary {
    int moves;
    i64 centipawnLoss;  // summed over the side's moves
    int marks[4];       // by Mark: the None entry counts the unmarked moves
};

struct AnalysedGame {
    // Position k stands before move k; the last one after the last move.
    std::vector<PositionScore> positions;
    std::vector<int> material;
    std::vector<MoveJudgement> judgements;  // by move
    std::vector<bool> playedBest;           // the move is the search's first move
    int firstSide;                          // the side to move at the start
    int firstMoveNumber;
    SideSummary sides[2];  // White's, Black's
};

// Called after each position searched with the count done and the count in all.
using AnalysisProgress = void (*)(int done, int total);

// Analyses the game (read by pgnNextGame: its moves are legal, up to a fault
// when it has one) within the limits. The global Position is left at the game's start. The game's table
// starts empty, and each position's search finds what the later ones stored.
void analyseGame(const PgnGame& game, const AnalysisLimits& limits, AnalysedGame& out,
                 AnalysisProgress progress);

// The average centipawn loss of a side, rounded; 0 for a side without moves.
int averageLoss(const SideSummary& side);

// The score for White of a search's score of a position with `side` to move.
constexpr int whiteView(int score, int side) { return side == 0 ? score : -score; }
