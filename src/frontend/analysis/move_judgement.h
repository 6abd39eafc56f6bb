// Judging the moves of an analysed game: from the scores of the positions
// before and after a move, what the move cost its side in centipawns and in
// expected score, and the mark it gets.
#pragma once
#include "board/types.h"

// Marks by the drop in the mover's expected score (per mille, eval/wdl_model.h):
// an inaccuracy ("?!") from INACCURACY_DROP on, a mistake ("?") from
// MISTAKE_DROP, a blunder ("??") from BLUNDER_DROP.
constexpr i32 INACCURACY_DROP = 75;
constexpr i32 MISTAKE_DROP = 150;
constexpr i32 BLUNDER_DROP = 300;

// Centipawn losses count scores beyond this (mate scores among them) as this.
constexpr int LOSS_SCORE_LIMIT = 1000;

enum class Mark { None, Inaccuracy, Mistake, Blunder };

struct MoveJudgement {
    int centipawnLoss;  // 0 or more
    i32 drop;           // expected score lost, per mille; 0 or more
    Mark mark;
};

// The move played from a position whose search scored `before` for the mover
// (material `materialBefore`), into a position whose search scored `after` for
// the other side (material `materialAfter`). A move that is the search's own
// best move costs nothing.
MoveJudgement judgeMove(int before, int materialBefore, int after, int materialAfter, bool playedBest);

// "?!", "?", "??" or "".
const char* markText(Mark mark);
