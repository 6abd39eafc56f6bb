// Move ordering: scoring, selection, PV, killers, history.
#pragma once
#include "moves/move.h"

void scoreMoves(ScoredMove* list, int count, Move hashMove);
void scoreCaptures(ScoredMove* list, int count);
void pickNextMove(ScoredMove* list, int count, int index);
void updatePv(Move move);
void recordKiller(Move move);
void addHistory(Move move, int depth);
int moveGain(Move move);
bool isReducible(Move move);
