// The move list entry and the appenders the generators share.
#pragma once
#include "board/move_word.h"
#include "board/types.h"

constexpr int MAX_MOVES = 256;

struct ScoredMove {
    Move move;
    i32 score;
};

void addPromotions(ScoredMove* list, int& count, Square from, Square to);
void addEnPassant(ScoredMove* list, int& count, Square from, Square to);
