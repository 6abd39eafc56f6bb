// Judging a move by what it cost: the marks at their thresholds of expected
// score, the centipawn loss, and the move the search itself chose.
#include "frontend/analysis/move_judgement.h"

#include <gtest/gtest.h>

#include <string>

#include "eval/wdl_model.h"
#include "search/search_state.h"

namespace {

constexpr int START = WDL_START_MATERIAL;

// The score after the move (for the opponent) whose drop from an even game is
// the least at or above `drop`.
int afterForDrop(i32 drop) {
    for (int mine = 0; mine > -3000; --mine)
        if (expectedScore(0, START) - expectedScore(mine, START) >= drop) return -mine;
    return 3000;
}

TEST(MoveJudgement, MarksStartAtTheirThresholds) {
    struct Case {
        i32 drop;
        Mark mark;
    };
    const Case cases[] = {
        {INACCURACY_DROP, Mark::Inaccuracy}, {MISTAKE_DROP, Mark::Mistake}, {BLUNDER_DROP, Mark::Blunder}};
    for (const Case& c : cases) {
        const int after = afterForDrop(c.drop);
        const MoveJudgement at = judgeMove(0, START, after, START, false);
        EXPECT_EQ(at.mark, c.mark) << c.drop;
        EXPECT_GE(at.drop, c.drop);
        EXPECT_EQ(at.centipawnLoss, after);
        // A centipawn less and the move is judged a step milder.
        const MoveJudgement below = judgeMove(0, START, after - 1, START, false);
        EXPECT_LT(below.drop, c.drop);
        EXPECT_EQ(static_cast<int>(below.mark), static_cast<int>(c.mark) - 1) << c.drop;
    }
}

TEST(MoveJudgement, TheSearchsOwnMoveCostsNothing) {
    const MoveJudgement j = judgeMove(50, START, 900, START, true);
    EXPECT_EQ(j.mark, Mark::None);
    EXPECT_EQ(j.centipawnLoss, 0);
    EXPECT_EQ(j.drop, 0);
}

// A move that turns out better than the search's score of its position costs nothing either.
TEST(MoveJudgement, AMoveBetterThanExpectedLosesNothing) {
    const MoveJudgement j = judgeMove(-40, START, -300, START, false);
    EXPECT_EQ(j.mark, Mark::None);
    EXPECT_EQ(j.centipawnLoss, 0);
    EXPECT_EQ(j.drop, 0);
}

// In a won game a pawn given back changes little; missing a mate into a lost
// game is a blunder; centipawn losses count a mate score as LOSS_SCORE_LIMIT.
TEST(MoveJudgement, TheSameLossWeighsLessInAWonGame) {
    EXPECT_EQ(judgeMove(900, START, -800, START, false).mark, Mark::None);
    const MoveJudgement missedMate = judgeMove(MATE_SCORE - 5, START, 400, START, false);
    EXPECT_EQ(missedMate.mark, Mark::Blunder);
    EXPECT_EQ(missedMate.centipawnLoss, LOSS_SCORE_LIMIT + 400);
    EXPECT_EQ(judgeMove(MATE_SCORE - 5, START, -(MATE_SCORE - 8), START, false).centipawnLoss, 0);
}

TEST(MoveJudgement, MarkTexts) {
    EXPECT_EQ(std::string(markText(Mark::None)), "");
    EXPECT_EQ(std::string(markText(Mark::Inaccuracy)), "?!");
    EXPECT_EQ(std::string(markText(Mark::Mistake)), "?");
    EXPECT_EQ(std::string(markText(Mark::Blunder)),
              "?"
              "?");
}

}  // namespace
