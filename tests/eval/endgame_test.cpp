#include <gtest/gtest.h>

#include "eval/endgame_terms.h"
#include "eval/eval_setup.h"
#include "eval/evaluate.h"

namespace {

class Endgame : public EvalTest {};

TEST_F(Endgame, PawnlessDrawsScoreZeroForEitherSide) {
    const char* draws[] = {
        "4k3/8/8/8/8/8/8/4K3 w - - 0 1",      // K v K
        "4k3/8/8/8/8/8/8/3NK3 w - - 0 1",     // KN v K
        "4k3/8/8/8/8/8/8/3BK3 w - - 0 1",     // KB v K
        "4k3/8/8/8/8/8/8/2NNK3 w - - 0 1",    // KNN v K
        "3nk3/8/8/8/8/8/8/3BK3 w - - 0 1",    // KB v KN
        "2nnk3/8/8/8/8/8/8/3BK3 w - - 0 1",   // KB v KNN
        "3bk3/8/8/8/8/8/8/2NNK3 w - - 0 1",   // KNN v KB
        "3rk3/8/8/8/8/8/8/3RK3 w - - 0 1",    // KR v KR
        "2nbk3/8/8/8/8/8/8/2NBK3 w - - 0 1",  // KBN v KBN
        "2bbk3/8/8/8/8/8/8/2BBK3 w - - 0 1",  // KBB v KBB
        "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1",  // KRR v KRR
    };
    for (const char* fen : draws) {
        load(fen);
        EXPECT_EQ(evaluate(), 0) << fen;
        EXPECT_TRUE(isPawnlessDraw()) << fen;
        pos.side = BLACK;
        pos.xside = WHITE;
        EXPECT_EQ(evaluate(), 0) << fen << " black to move";
    }
}

TEST_F(Endgame, PawnlessBalancesPlayedOn) {
    const char* played[] = {
        "4k3/8/8/8/8/8/8/3RK3 w - - 0 1",    // KR v K
        "3nk3/8/8/8/8/8/8/3RK3 w - - 0 1",   // KR v KN
        "2nnk3/8/8/8/8/8/8/3RK3 w - - 0 1",  // KR v KNN
        "4k3/8/8/8/8/8/8/3QK3 w - - 0 1",    // KQ v K
        "4k3/8/8/8/8/8/8/2NBK3 w - - 0 1",   // KBN v K
        "3bk3/8/8/8/8/8/8/2NBK3 w - - 0 1",  // KBN v KB
        "3rk3/8/8/8/8/8/8/2RRK3 w - - 0 1",  // KRR v KR
        "4k3/8/8/8/8/8/8/2BBK3 w - - 0 1",   // KBB v K
        "3qk3/8/8/8/8/8/8/3QK3 w - - 0 1",   // KQ v KQ: not on the list
    };
    for (const char* fen : played) {
        load(fen);
        EXPECT_FALSE(isPawnlessDraw()) << fen;
    }
    load("4k3/8/8/8/8/8/8/3RK3 w - - 0 1");
    EXPECT_GT(evaluate(), 400);
    // A single pawn: never one of the draws, whatever the pieces.
    load("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    EXPECT_FALSE(isPawnlessDraw());
    EXPECT_GT(evaluate(), 0);
    load("3nk3/8/8/8/8/8/4P3/3NK3 w - - 0 1");
    EXPECT_FALSE(isPawnlessDraw());
}

TEST_F(Endgame, TradeDown) {
    // A rook up with equal pawns: pieces 1321 against 821, five pieces: white pays 10.
    load("r3k1n1/pp6/8/8/8/8/PP6/R3K1NR w - - 0 1");
    EXPECT_EQ(tradeDownPenalty(WHITE), 10);
    EXPECT_EQ(tradeDownPenalty(BLACK), 0);
    // White ahead in pieces, black in pawns: both pay.
    load("4k3/ppp5/8/8/8/8/PP6/3RK3 w - - 0 1");
    EXPECT_EQ(tradeDownPenalty(WHITE), 2);
    EXPECT_EQ(tradeDownPenalty(BLACK), 2);
    // Level: nobody pays.
    load("3rk3/pp6/8/8/8/8/PP6/3RK3 w - - 0 1");
    EXPECT_EQ(tradeDownPenalty(WHITE), 0);
    EXPECT_EQ(tradeDownPenalty(BLACK), 0);
}

TEST_F(Endgame, KbnGuide) {
    struct Case {
        const char* loneKing;
        const char* bishop;  // a white bishop
        int guide;
    };
    const Case cases[] = {
        // Lone king on e4, light bishop: e4 is 3 steps from h1 and 4 from a8.
        {"e4", "f1", -30},
        // Dark bishop: e4 is 4 from a1 and 4 from h8.
        {"e4", "c1", -40},
        // In the right corner: 0 from the corner, 3 from e4; in the wrong one 7 and 4.
        {"h1", "f1", 6},
        {"a1", "f1", -70 + 8},
        {"a1", "c1", 8},
        // Two steps from e4 and four from either light corner.
        {"e6", "f1", -40 + 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kbnGuide(sq(c.loneKing), sq(c.bishop), WHITE), c.guide) << c.loneKing << " " << c.bishop;
        // Black's guide is white's on the mirrored board: its centre square is e5.
        EXPECT_EQ(kbnGuide(sq(c.loneKing) ^ 0x70, sq(c.bishop) ^ 0x70, BLACK), c.guide)
            << c.loneKing << " " << c.bishop << " mirrored";
    }
    // The lone white king on e4 is 4 steps from a1 and h8 and one from black's centre.
    EXPECT_EQ(kbnGuide(sq("e4"), sq("f8"), BLACK), -40 + 2);
}

TEST_F(Endgame, KbnScoreRisesTowardsTheRightCorner) {
    // Same pieces, the lone king in a light corner, a dark corner and the centre.
    load("8/8/8/8/8/8/8/k3KBN1 w - - 0 1");
    const int darkCorner = evaluate();
    load("8/8/8/8/8/8/8/4KBNk w - - 0 1");
    const int lightCorner = evaluate();
    load("8/8/8/8/4k3/8/8/4KBN1 w - - 0 1");
    const int centre = evaluate();
    EXPECT_GT(lightCorner, darkCorner);
    EXPECT_GT(lightCorner, centre);
    // The king table is the same in both corners; the guide makes the difference: 6 - -62.
    EXPECT_EQ(lightCorner - darkCorner, 68);
}

TEST_F(Endgame, MaterialThresholds) {
    // Four rooks and two bishops: exactly 2650, the endgame evaluator.
    load("r3k2r/8/8/8/8/8/8/R1B1KB1R w - - 0 1");
    ASSERT_EQ(pos.pieceMaterialSum, ENDGAME_MATERIAL);
    EXPECT_EQ(evaluate(), evaluateEndgame());
    EXPECT_NE(evaluateEndgame(), evaluateMiddlegame());
    // One more centipawn of pieces (no real set of pieces makes 2651): the middlegame evaluator.
    pos.pieceMaterialSum = ENDGAME_MATERIAL + 1;
    EXPECT_EQ(evaluate(), evaluateMiddlegame());
}

TEST_F(Endgame, DevelopmentThreshold) {
    // Start position without the b1 knight and the c8 bishop: 6484 - 646 = 5838.
    load("rn1qkbnr/pppppppp/8/8/8/8/PPPPPPPP/R1BQKBNR w KQkq - 0 1");
    ASSERT_EQ(pos.pieceMaterialSum, DEVELOPMENT_MATERIAL);
    const int with = evaluateMiddlegame();
    pos.pieceMaterialSum = DEVELOPMENT_MATERIAL - 1;
    const int without = evaluateMiddlegame();
    // White: -71 + 11 (knight gone) = -60; black: -71 + 9 (bishop gone) = -62.
    EXPECT_EQ(with - without, -60 - -62);
}

}  // namespace
