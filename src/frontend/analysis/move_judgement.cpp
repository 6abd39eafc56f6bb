/*
 * Puts both search scores in the mover's view and compares them twice, as clamped centipawns and
 * as expected score; the mark follows from the second alone.
 */
#include "frontend/analysis/move_judgement.h"

#include "eval/wdl_model.h"

namespace {

int clampLoss(int score) {
    if (score > LOSS_SCORE_LIMIT) return LOSS_SCORE_LIMIT;
    if (score < -LOSS_SCORE_LIMIT) return -LOSS_SCORE_LIMIT;
    return score;
}

}  // namespace

MoveJudgement judgeMove(int before, int materialBefore, int after, int materialAfter, bool playedBest) {
    MoveJudgement j{0, 0, Mark::None};
    // Separate searches can score even the best move differently, so it returns before any
    // comparison.
    if (playedBest) return j;
    // The mover's view after the move.
    const int mine = -after;
    // Clamped before subtracting: 1500 falling to 1200 costs 0, 1200 falling to 900 costs 100.
    const int loss = clampLoss(before) - clampLoss(mine);
    j.centipawnLoss = loss > 0 ? loss : 0;
    const i32 drop = expectedScore(before, materialBefore) - expectedScore(mine, materialAfter);
    j.drop = drop > 0 ? drop : 0;
    // Largest threshold first, since a drop of 320 reaches all three.
    if (j.drop >= BLUNDER_DROP)
        j.mark = Mark::Blunder;
    else if (j.drop >= MISTAKE_DROP)
        j.mark = Mark::Mistake;
    else if (j.drop >= INACCURACY_DROP)
        j.mark = Mark::Inaccuracy;
    return j;
}

const char* markText(Mark mark) {
    switch (mark) {
        case Mark::Inaccuracy:
            return "?!";
        case Mark::Mistake:
            return "?";
        case Mark::Blunder:
            return "?"
                   "?";
        default:
            return "";
    }
}
