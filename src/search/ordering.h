// Move ordering: scoring, selection, PV, killers, history, exchange evaluation.
#pragma once
#include "moves/move.h"

void scoreMoves(ScoredMove* list, int count, u32 hashMove);
void scoreCaptures(ScoredMove* list, int count);
int staticExchange(u32 move);
void pickNextMove(ScoredMove* list, int count, int index);
void updatePv(u32 move);
void recordKiller(u32 move);
void addHistory(u32 move, int depth);
int moveGain(u32 move);
bool isReducible(u32 move);
