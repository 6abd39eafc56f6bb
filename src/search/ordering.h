// Move ordering: scoring, selection, PV, killers, history.
#pragma once
#include "moves/move.h"

// Both scorers return the entry the first pick would take (see takeFirstPick).
int scoreMoves(ScoredMove* list, int count, Move hashMove);
int scoreCaptures(ScoredMove* list, int count);
// Brings the highest-scored entry of index..count-1 (the earliest of equals) to index.
void pickNextMove(ScoredMove* list, int count, int index);
// The first pick without a scan: best is what the scorer returned.
void takeFirstPick(ScoredMove* list, int count, int best);
void updatePv(Move move);
void recordKiller(Move move);
void addHistory(Move move, int depth);
int moveGain(Move move);
bool isReducible(Move move);
