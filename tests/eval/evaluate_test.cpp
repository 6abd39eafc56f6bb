#include "eval/evaluate.h"

#include <gtest/gtest.h>

#include <string>

#include "eval/colour_flip.h"
#include "eval/eval_setup.h"

namespace {

class Evaluate : public EvalTest {};

// Whole evaluations worked out by hand, term by term.
TEST_F(Evaluate, HandComputedScores) {
    struct Case {
        const char* fen;
        int score;
    };
    const Case cases[] = {
        // Everything cancels.
        {START_FEN, 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", 0},
        // After 1. e4 white gains: pawn table e2 -12 -> e4 15 (27), queen reaches e2-h5 (5),
        // the f1 bishop sees e2-a6 (9), the g1 knight e2 (1), the e2 development term (15).
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", -57},
        // Queen and two rooks against two rooks, no pawns, middlegame without development:
        // white 1950 + queen 18 + rooks 9 + 9 + rook adjustment 120 + king -17,
        // black 1000 + rooks 10 + 9 + 120 - 17.
        {"r3k2r/8/8/8/8/8/8/R2QK2R w - - 0 1", 967},
        // Endgame: pawn e6 isolated -8, table 25, passed 75; rook e1 4 + 5 (centre file), adjustment 48;
        // king e5 12; trade-down -2; black king h8 -20.
        {"7k/8/4P3/4K3/8/8/8/4R3 w - - 0 1", 100 + 500 + 159 + 20},
        {"7k/8/4P3/4K3/8/8/8/4R3 b - - 0 1", -779},
        // King, bishop and knight against the king on e4: bishop -2, knight -15, knight adjustment -30,
        // king e1 -10, trade-down -4, guide -30; black king e4 12.
        {"8/8/8/8/4k3/8/8/4KBN1 w - - 0 1", 646 - 91 - 12},
    };
    for (const Case& c : cases) {
        load(c.fen);
        EXPECT_EQ(evaluate(), c.score) << c.fen;
    }
}

// A spread of positions where white's and black's terms mirror exactly.
const char* const SYMMETRY_FENS[] = {
    START_FEN,
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbq1rk1/ppp1bppp/4pn2/3p4/2PP4/2N2N2/PP2PPPP/R1BQKB1R w KQ - 2 5",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2kr3r/ppp2ppp/2n5/3q4/3P4/2P5/P4PPP/R2QR1K1 w - - 0 15",
    "rn1qk2r/Bpp2ppp/1p6/8/8/1P6/bPP2PPP/RN1QK2R w KQkq - 0 1",
    "r1b1k2r/ppppqppp/2n2n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQK2R b KQkq - 1 6",
    "3r2k1/pp3ppp/2n1b3/2Pp4/3P4/2N1B3/P4PPP/3R2K1 w - - 0 20",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
    "8/8/4k3/8/2P5/8/5K2/8 w - - 0 1",
    "8/5k2/8/2N5/8/3b4/5K2/8 w - - 0 1",
    "4k3/1q6/8/8/8/8/6R1/4K2R w K - 0 1",
    "r5k1/5ppp/8/3N4/3n4/8/5PPP/R5K1 b - - 0 1",
};

TEST_F(Evaluate, ColourFlipScoresTheSame) {
    for (const char* fen : SYMMETRY_FENS) {
        load(fen);
        const int score = evaluate();
        const std::string flipped = colourFlip(fen);
        load(flipped.c_str());
        EXPECT_EQ(evaluate(), score) << fen << " vs " << flipped;
    }
}

TEST_F(Evaluate, KingsOnTheBFileFavourWhiteByOne) {
    // b1 is worth 5 to white, b8 only 4 to black.
    load("1k1r4/ppp2q2/8/8/8/8/PPP2Q2/1K1R4 w - - 0 1");
    EXPECT_EQ(evaluate(), 1);
    load("1k1r4/ppp2q2/8/8/8/8/PPP2Q2/1K1R4 b - - 0 1");
    EXPECT_EQ(evaluate(), -1);
}

TEST_F(Evaluate, OtherSideToMoveNegates) {
    for (const char* fen : SYMMETRY_FENS) {
        load(fen);
        const int score = evaluate();
        pos.side ^= 1;
        pos.xside ^= 1;
        EXPECT_EQ(evaluate(), -score) << fen;
    }
}

TEST_F(Evaluate, MaterialBalance) {
    load("r3k1n1/pp6/8/8/8/8/PPP5/R3K1NR w - - 0 1");
    EXPECT_EQ(materialBalance(WHITE), 1321 + 300 - 821 - 200);
    EXPECT_EQ(materialBalance(BLACK), -materialBalance(WHITE));
    load(START_FEN);
    EXPECT_EQ(materialBalance(WHITE), 0);
}

}  // namespace
