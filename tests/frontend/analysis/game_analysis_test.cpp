// The analysis of whole games with real searches at a small depth: every
// position gets a score, the losing move its mark, and the board and the
// tables are left for the next game.
#include "frontend/analysis/game_analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/fen.h"
#include "board/position.h"
#include "board/variant.h"
#include "frontend/analysis/pgn_text.h"
#include "frontend/front_fixture.h"
#include "search/search_state.h"

namespace {

class GameAnalysisTest : public FrontEndTest {
protected:
    void TearDown() override {
        chess960Mode = false;
        FrontEndTest::TearDown();
    }

    static PgnGame read(const std::string& text) {
        const std::vector<PgnGame> games = readPgnText(text);
        EXPECT_EQ(games.size(), 1u);
        if (games.empty()) return PgnGame{};
        EXPECT_FALSE(games[0].failed) << games[0].error;
        return games[0];
    }
};

int progressCalls = 0;
int progressLastDone = 0;
int progressTotal = 0;
void countProgress(int done, int total) {
    ++progressCalls;
    progressLastDone = done;
    progressTotal = total;
}

TEST_F(GameAnalysisTest, TheBlunderIntoMateIsMarkedAndTheMateSeen) {
    const PgnGame game = read("[Event \"x\"]\n\n1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\n");
    AnalysedGame a;
    progressCalls = 0;
    analyseGame(game, AnalysisLimits{0, 4, 1, 0}, a, countProgress);
    ASSERT_EQ(a.positions.size(), 8u);
    EXPECT_EQ(progressCalls, 8);
    EXPECT_EQ(progressLastDone, 8);
    EXPECT_EQ(progressTotal, 8);
    // Position 5, where the blunder was played, had its second look two plies deeper.
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(a.positions[static_cast<std::size_t>(k)].plies, k == 5 ? 6 : 4) << k;
        EXPECT_GT(a.positions[static_cast<std::size_t>(k)].length, 0) << k;
    }
    // After 3... Nf6 White mates in one; after 4. Qxf7# Black is mated.
    EXPECT_EQ(a.positions[6].score, MATE_SCORE - 1);
    EXPECT_EQ(a.positions[7].score, -MATE_SCORE);
    EXPECT_EQ(a.positions[7].plies, 0);
    EXPECT_EQ(a.judgements[5].mark, Mark::Blunder);
    EXPECT_TRUE(a.playedBest[6]);
    EXPECT_EQ(a.judgements[6].mark, Mark::None);
    EXPECT_EQ(a.sides[WHITE].moves, 4);
    EXPECT_EQ(a.sides[BLACK].moves, 3);
    EXPECT_EQ(a.sides[BLACK].marks[static_cast<int>(Mark::Blunder)], 1);
    EXPECT_GE(a.sides[BLACK].centipawnLoss, LOSS_SCORE_LIMIT);
    // The Position is the game's start.
    EXPECT_EQ(fen(), START_FEN);
}

TEST_F(GameAnalysisTest, AGameFromASetUpPositionWithBlackToMove) {
    const PgnGame game = read(
        "[Event \"x\"]\n[SetUp \"1\"]\n[FEN \"6k1/p4ppp/8/8/8/8/5PPP/3R2K1 b - - 0 40\"]\n\n40... a5 41. "
        "Rd8# 1-0\n");
    AnalysedGame a;
    analyseGame(game, AnalysisLimits{0, 3, 1, 0}, a, nullptr);
    EXPECT_EQ(a.firstSide, BLACK);
    EXPECT_EQ(a.firstMoveNumber, 40);
    ASSERT_EQ(a.positions.size(), 3u);
    EXPECT_LT(a.positions[0].score, -300);
    EXPECT_EQ(a.positions[1].score, MATE_SCORE - 1);
    EXPECT_EQ(a.positions[2].score, -MATE_SCORE);
    EXPECT_FALSE(a.playedBest[0]);
    EXPECT_TRUE(a.playedBest[1]);
    EXPECT_EQ(a.sides[BLACK].moves, 1);
    EXPECT_EQ(a.sides[WHITE].moves, 1);
}

TEST_F(GameAnalysisTest, AStalemateAndAGameWithoutMoves) {
    const PgnGame stalemate = read("[Event \"x\"]\n[FEN \"7k/8/6Q1/8/8/8/8/K7 w - - 0 1\"]\n\n1. Qf7 *\n");
    AnalysedGame a;
    analyseGame(stalemate, AnalysisLimits{0, 3, 1, 0}, a, nullptr);
    ASSERT_EQ(a.positions.size(), 2u);
    EXPECT_EQ(a.positions[1].plies, 0);
    EXPECT_EQ(a.positions[1].score, 0);
    EXPECT_EQ(a.judgements[0].mark, Mark::Blunder);

    const PgnGame empty = read("[Event \"x\"]\n\n*\n");
    analyseGame(empty, AnalysisLimits{0, 2, 1, 0}, a, nullptr);
    ASSERT_EQ(a.positions.size(), 1u);
    EXPECT_TRUE(a.judgements.empty());
    EXPECT_EQ(a.sides[WHITE].moves, 0);
}

// A position met once before is no draw when the game comes back to it; a
// third time is: 3. Qg8+ repeats the position after 1. Qg8+ and wins as
// before, 4. Qg1+ lets Black repeat the start a third time with 4... Ka8.
TEST_F(GameAnalysisTest, OnlyAThirdRepetitionIsADraw) {
    const PgnGame game = read(
        "[Event \"x\"]\n[FEN \"k7/8/8/8/8/8/8/4K1Q1 w - - 0 1\"]\n\n"
        "1. Qg8+ Ka7 2. Qg1+ Ka8 3. Qg8+ Ka7 4. Qg1+ Ka8 *\n");
    AnalysedGame a;
    analyseGame(game, AnalysisLimits{0, 6, 1, 0}, a, nullptr);
    ASSERT_EQ(a.positions.size(), 9u);
    // Black to move after 3. Qg8+: lost.
    EXPECT_LT(a.positions[5].score, -500);
    EXPECT_EQ(a.judgements[4].mark, Mark::None);
    // Black to move after 4. Qg1+: Ka8 is the third time of the start.
    EXPECT_EQ(a.positions[7].score, 0);
    EXPECT_EQ(a.judgements[6].mark, Mark::Blunder);
}

// On several threads and on the clock the analysis gives a score to every
// position and judges the mate blunder the same.
TEST_F(GameAnalysisTest, OnTheClockOnTwoThreads) {
    const PgnGame game = read("[Event \"x\"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n");
    AnalysedGame a;
    analyseGame(game, AnalysisLimits{30, 0, 2, 0}, a, nullptr);
    ASSERT_EQ(a.positions.size(), 5u);
    for (int k = 0; k < 4; ++k) EXPECT_GE(a.positions[static_cast<std::size_t>(k)].plies, 1) << k;
    EXPECT_EQ(a.positions[3].score, MATE_SCORE - 1);
    EXPECT_EQ(a.judgements[2].mark, Mark::Blunder);
}

// 2. Qg8+ mates in two (2... Rxg8 3. Nf7#), a move later than 2. Qxd8#, and at
// one ply looks like the loss of the queen: a blunder at the first look. The
// second look, deeper and from an empty table, searches the position whole
// and with 2. Qg8+ alone and finds both mates: no mark, and the position keeps
// the deeper search. The second look goes to the depth given for it when
// there is one.
TEST_F(GameAnalysisTest, TheSecondLookClearsAMoveThatOnlyLookedLikeABlunder) {
    const PgnGame game =
        read("[Event \"x\"]\n[FEN \"3r3k/p5pp/7N/3Q4/8/8/8/6K1 b - - 0 1\"]\n\n1... a6 2. Qg8+ *\n");
    for (const i32 blunderDepth : {0, 5}) {
        AnalysedGame a;
        analyseGame(game, AnalysisLimits{0, 1, 1, blunderDepth}, a, nullptr);
        ASSERT_EQ(a.positions.size(), 3u);
        EXPECT_EQ(a.positions[2].plies, 1) << blunderDepth;
        EXPECT_GT(a.positions[2].score, 300) << blunderDepth;  // Black to move, a queen up at one ply
        EXPECT_EQ(a.positions[1].plies, blunderDepth == 0 ? 3 : 5) << blunderDepth;
        EXPECT_EQ(a.positions[1].score, MATE_SCORE - 1) << blunderDepth;
        EXPECT_FALSE(a.playedBest[1]) << blunderDepth;
        EXPECT_EQ(a.judgements[1].mark, Mark::None) << blunderDepth;
        EXPECT_EQ(a.judgements[1].drop, 0) << blunderDepth;
        EXPECT_EQ(a.judgements[0].mark, Mark::Blunder) << blunderDepth;
    }
}

}  // namespace
