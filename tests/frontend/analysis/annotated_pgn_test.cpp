// The annotated game as text, from an analysis made up for the test (no
// search), and the texts of evaluations and summaries.
#include "frontend/analysis/annotated_pgn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "eval/wdl_model.h"
#include "frontend/analysis/pgn_text.h"
#include "frontend/front_fixture.h"
#include "moves/san.h"
#include "search/search_state.h"

namespace {

class AnnotatedPgnTest : public FrontEndTest {};

// The SAN is read against the position on the board, so a caller must make each move before asking
// for the next.
Move sanMove(const char* san) {
    Move m = 0;
    EXPECT_EQ(readSanMove(san, 16, m), SanRead::Match) << san;
    return m;
}

TEST(EvaluationText, PawnsWithSignAndMates) {
    struct Case {
        int score;
        const char* text;
    };
    // Mate scores count plies from MATE_SCORE and the text counts moves, rounded up: 5 plies give
    // #3, 6 give 3 as well, 1 gives #1. The score -7 checks that the sign survives when the whole
    // pawns are 0. MATE_BOUND - 1 is the highest score still written in pawns.
    const Case cases[] = {{35, "+0.35"},
                          {-120, "-1.20"},
                          {0, "0.00"},
                          {1005, "+10.05"},
                          {-7, "-0.07"},
                          {MATE_SCORE - 5, "#3"},
                          {-(MATE_SCORE - 6), "#-3"},
                          {MATE_SCORE - 1, "#1"},
                          {MATE_BOUND - 1, "+98.71"}};
    for (const Case& c : cases) EXPECT_EQ(evaluationText(c.score), c.text) << c.score;
}

TEST(SummaryText, CountsWithTheirNames) {
    SideSummary s{};
    s.moves = 3;
    s.centipawnLoss = 100;
    s.marks[static_cast<int>(Mark::Inaccuracy)] = 1;
    s.marks[static_cast<int>(Mark::Blunder)] = 2;
    // The average drops the fraction: 100 / 3 gives 33. A count of 1 takes the singular, 0 and 2
    // the plural. The literal is split between the question marks because two of them before a
    // closing bracket would form a trigraph.
    EXPECT_EQ(summaryText("White", s),
              "White: average centipawn loss 33, 1 inaccuracy (?!), 0 mistakes (?), 2 blunders (?"
              "?)");
    // A side without moves has an average of 0, not a division by zero.
    EXPECT_EQ(averageLoss(SideSummary{}), 0);
}

// 1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7#, with Nf6 a blunder against g6.
TEST_F(AnnotatedPgnTest, WritesTagsSummaryEvaluationsMarksAndTheBetterLine) {
    // Black's tag comes before White's, and Site, Date, Round and Result are absent. The expected
    // text puts the seven standard tags first and in order, fills the absent ones with "?", takes
    // the result from the end of the moves and replaces the Annotator.
    const std::string text =
        "[Event \"Club\"]\n[Black \"Bob\"]\n[White \"Ann\"]\n[ECO \"C20\"]\n[Annotator \"someone\"]\n\n"
        "1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\n";
    const std::vector<PgnGame> games = readPgnText(text);
    ASSERT_EQ(games.size(), 1u);
    const PgnGame& game = games[0];
    ASSERT_FALSE(game.failed) << game.error;

    AnalysedGame a;
    a.firstSide = WHITE;
    a.firstMoveNumber = 1;
    // Moves, total loss, then the counts by mark, beginning with the unmarked moves, so the counts
    // add up to the moves. Black's 1200 over 3 moves is the 400 in the expected summary.
    a.sides[WHITE] = SideSummary{4, 0, {4, 0, 0, 0}};
    a.sides[BLACK] = SideSummary{3, 1200, {2, 0, 0, 1}};
    // Scores for the side to move, positions 0..7.
    const int scores[] = {30, -25, 20, -20, 40, -40, MATE_SCORE - 1, -MATE_SCORE};
    const int plies[] = {10, 10, 9, 9, 9, 9, 8, 0};
    // Seven moves have eight positions, the last one after the mate. The evaluation behind move k
    // is that of position k + 1, turned to White's view: after 1. e4 it is Black to move with -25
    // at 10 plies, written +0.25/10. The 30 of position 0 is therefore not written.
    for (int k = 0; k < 8; ++k) {
        PositionScore p{};
        p.score = scores[k];
        p.plies = plies[k];
        a.positions.push_back(p);
        a.material.push_back(WDL_START_MATERIAL);
    }
    // The better line at Black's third move: 3... g6 4. Qf3 Nf6.
    setPosition(START_FEN);
    // Five plies lead to the position before Black's third move, the one positions[5] stands for;
    // g6 could not be read as a move for Black elsewhere.
    for (const char* san : {"e4", "e5", "Qh5", "Nc6", "Bc4"}) ASSERT_TRUE(makeMove(sanMove(san)));
    const char* line[] = {"g6", "Qf3", "Nf6"};
    PositionScore& better = a.positions[5];
    for (const char* san : line) {
        better.line[better.length++] = sanMove(san);
        // Made at once, since Qf3 is White's reply to g6 and the next Nf6 is Black's reply to
        // that. The board is thus left at the end of this line, not at the start of the game, when
        // the text is written.
        makeMove(better.line[better.length - 1]);
    }
    for (int k = 0; k < 7; ++k) {
        a.judgements.push_back(MoveJudgement{0, 0, Mark::None});
        // Only the sixth ply, 3... Nf6, is not the best move, so only it gets a variation.
        a.playedBest.push_back(k != 5);
    }
    a.judgements[5] = MoveJudgement{1000, 460, Mark::Blunder};

    // The variation opens with the evaluation of the position before the blunder, +0.40/9. Black's
    // move number is repeated wherever a comment comes between the two sides' moves, but not in
    // "4. Qf3 Nf6". Lines may break inside a comment.
    EXPECT_EQ(
        annotatedPgn(game, a),
        "[Event \"Club\"]\n[Site \"?\"]\n[Date \"?\"]\n[Round \"?\"]\n[White \"Ann\"]\n[Black \"Bob\"]\n"
        "[Result \"1-0\"]\n[ECO \"C20\"]\n[Annotator \"Quolm 0.2.1 QZ\"]\n\n"
        "{White: average centipawn loss 0, 0 inaccuracies (?!), 0 mistakes (?), 0\n"
        "blunders (?"
        "?). Black: average centipawn loss 400, 0 inaccuracies (?!), 0\n"
        "mistakes (?), 1 blunder (?"
        "?).} 1. e4 {+0.25/10} 1... e5 {+0.20/9} 2. Qh5\n"
        "{+0.20/9} 2... Nc6 {+0.40/9} 3. Bc4 {+0.40/9} 3... Nf6?"
        "? {#1/8} (3... g6\n"
        "{+0.40/9} 4. Qf3 Nf6 ) 4. Qxf7# {checkmate} 1-0\n\n");
}

// The game's own comments stand where they were, each before the evaluation
// (a comment of its own); a game read up to a fault ends with a comment that
// names it and the result "*".
TEST_F(AnnotatedPgnTest, KeepsTheGamesCommentsAndNamesTheFault) {
    // Covers a comment before the first move, one in braces and one after a semicolon, which comes
    // out in braces. Black has no king move to e8 here, so reading stops in the sixth line of the
    // text, counting tags and the blank line, and 3. Bc4 is lost with it.
    const std::string text =
        "[Event \"Blitz\"]\n[Result \"1-0\"]\n\n{Played online} 1. e4 {my usual} e5\n2. Nf3 ; sharp\n"
        "2... Kxe8 3. Bc4 1-0\n";
    const std::vector<PgnGame> games = readPgnText(text);
    ASSERT_EQ(games.size(), 1u);
    const PgnGame& game = games[0];
    ASSERT_TRUE(game.failed);
    // The three moves before the fault are kept, though the game counts as failed.
    ASSERT_EQ(game.moves.size(), 3u);

    AnalysedGame a;
    a.firstSide = WHITE;
    a.firstMoveNumber = 1;
    a.sides[WHITE] = SideSummary{2, 0, {2, 0, 0, 0}};
    a.sides[BLACK] = SideSummary{1, 0, {1, 0, 0, 0}};
    const int scores[] = {30, -25, 20, -20};
    for (const int score : scores) {
        // The length of 0 means that no better line is stored. Three moves again need one position
        // more, four in all.
        a.positions.push_back(PositionScore{score, 9, 0, {}});
        a.material.push_back(WDL_START_MATERIAL);
    }
    for (int k = 0; k < 3; ++k) {
        a.judgements.push_back(MoveJudgement{0, 0, Mark::None});
        a.playedBest.push_back(true);
    }
    // The Result tag of the input (1-0) does not stand for the moves written.
    EXPECT_EQ(annotatedPgn(game, a),
              "[Event \"Blitz\"]\n[Site \"?\"]\n[Date \"?\"]\n[Round \"?\"]\n[White \"?\"]\n[Black \"?\"]\n"
              "[Result \"*\"]\n[Annotator \"Quolm 0.2.1 QZ\"]\n\n"
              "{Played online} {White: average centipawn loss 0, 0 inaccuracies (?!), 0\n"
              "mistakes (?), 0 blunders (?"
              "?). Black: average centipawn loss 0, 0 inaccuracies\n"
              "(?!), 0 mistakes (?), 0 blunders (?"
              "?).} 1. e4 {my usual} {+0.25/9} 1... e5\n"
              "{+0.20/9} 2. Nf3 {sharp} {+0.20/9} {not analysed from here on, line 6: illegal\n"
              "move 2... Kxe8} *\n\n");
}

}  // namespace
