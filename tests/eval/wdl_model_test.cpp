// The win/draw/loss model: figures that add up, agree between the two sides,
// grow with the score and settle at the ends.
#include "eval/wdl_model.h"

#include <gtest/gtest.h>

#include "board/fen.h"
#include "eval/eval_setup.h"
#include "search/search_state.h"

namespace {

TEST(WdlModel, ChancesAddUpAndMirrorForTheOtherSide) {
    for (int material = 0; material <= WDL_START_MATERIAL + 10; material += 7) {
        for (int score = -4000; score <= 4000; score += 37) {
            const Wdl w = wdlOf(score, material);
            const Wdl other = wdlOf(-score, material);
            ASSERT_EQ(w.win + w.draw + w.loss, 1000) << score << " " << material;
            ASSERT_GE(w.draw, 0) << score << " " << material;
            ASSERT_EQ(w.win, other.loss) << score << " " << material;
            ASSERT_EQ(w.draw, other.draw) << score << " " << material;
        }
    }
}

TEST(WdlModel, TheWinGrowsAndTheLossShrinksWithTheScore) {
    for (int material = 0; material <= WDL_START_MATERIAL; material += 13) {
        Wdl previous = wdlOf(-WDL_SCORE_LIMIT, material);
        EXPECT_EQ(previous.loss, 1000);
        for (int score = -WDL_SCORE_LIMIT + 10; score <= WDL_SCORE_LIMIT; score += 10) {
            const Wdl w = wdlOf(score, material);
            ASSERT_GE(w.win, previous.win) << score;
            ASSERT_LE(w.loss, previous.loss) << score;
            ASSERT_GE(expectedScore(w), expectedScore(previous)) << score;
            previous = w;
        }
        EXPECT_EQ(previous.win, 1000);
    }
}

// An even score is an even game; a pawn up is clearly better, yet no sure win.
TEST(WdlModel, FiguresAtTheTellingScores) {
    for (int material : {0, 20, 50, WDL_START_MATERIAL}) {
        EXPECT_EQ(expectedScore(0, material), 500) << material;
        EXPECT_GT(expectedScore(100, material), 600) << material;
        EXPECT_LT(wdlOf(100, material).win, 900) << material;
        EXPECT_GT(wdlOf(0, material).draw, 200) << material;
    }
    // Mate scores are a win or a loss whatever the material.
    EXPECT_EQ(wdlOf(MATE_SCORE - 3, 70).win, 1000);
    EXPECT_EQ(wdlOf(-MATE_SCORE + 2, 5).loss, 1000);
    // Material beyond the start (promotions) counts as the start's.
    EXPECT_EQ(wdlOf(80, 90).win, wdlOf(80, WDL_START_MATERIAL).win);
}

class WdlMaterialTest : public EvalTest {};

TEST_F(WdlMaterialTest, CountsTheMaterialOnTheBoard) {
    ASSERT_TRUE(setPosition(START_FEN));
    EXPECT_EQ(wdlMaterial(), WDL_START_MATERIAL);
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/4P3/R3K3 w - - 0 1"));
    EXPECT_EQ(wdlMaterial(), 6);
    ASSERT_TRUE(setPosition("4k3/q7/8/8/8/8/8/2N1KB2 w - - 0 1"));
    EXPECT_EQ(wdlMaterial(), 15);
}

}  // namespace
