#include "search/quiescence.h"

#include "eval/evaluate.h"
#include "search_setup.h"

namespace {

using Quiescence = SearchTest;

TEST_F(Quiescence, StandsPatAtOrAboveBetaEvenInCheck) {
    load("4k3/8/8/8/8/8/4r3/Q3K3 w - - 0 1");  // White in check
    const int e = evaluate();
    EXPECT_EQ(quiescence(e - 10, e, false), e);
    EXPECT_EQ(quiescence(e - 30, e - 20, false), e);
    EXPECT_EQ(ss.nodes, 2u);
}

TEST_F(Quiescence, CheckmatedSideReturnsAlphaNotAMateScore) {
    load("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
    const int e = evaluate();
    EXPECT_EQ(quiescence(e + 50, e + 100, false), e + 50);
    EXPECT_EQ(quiescence(-30000, 30000, false), e) << "stands pat in check";
}

TEST_F(Quiescence, QuietPositionReturnsTheBetterOfAlphaAndStandPat) {
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const int e = evaluate();
    EXPECT_EQ(quiescence(-500, 500, false), e);
    EXPECT_EQ(quiescence(e + 10, e + 20, false), e + 10);
    EXPECT_EQ(ss.nodes, 2u) << "one node per call";
    EXPECT_EQ(ss.pvLength[0], 0);
}

TEST_F(Quiescence, LosingCapturesArePrunedByTheirExchangeValue) {
    struct Case {
        const char* fen;
        int alphaOverStandPat;
        bool searched;
    };
    const Case cases[] = {
        // QxP losing 850: skipped when alpha is the stand-pat score (threshold -100).
        {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", 0, false},
        // RxB losing 175: skipped; a lower alpha is raised to stand pat first, so the
        // threshold is never below -100.
        {"4k3/8/5b2/4b3/8/8/8/4RK2 w - - 0 1", 0, false},
        {"4k3/8/5b2/4b3/8/8/8/4RK2 w - - 0 1", -200, false},
        // RxN losing 79 (the queen behind wins the pawn back): searched at threshold
        // -100, skipped at threshold 0.
        {"4k3/8/2p5/3n4/8/8/3R4/3QK3 w - - 0 1", 0, true},
        {"4k3/8/2p5/3n4/8/8/3R4/3QK3 w - - 0 1", 100, false},
        // A winning capture is searched while alpha is 300 above stand pat.
        {"4k3/8/8/3r4/4P3/8/8/4K3 w - - 0 1", 300, true},
        // A promotion is searched whatever the threshold.
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", 2000, true},
    };
    for (const Case& c : cases) {
        load(c.fen);
        ss.nodes = 0;
        const int e = evaluate();
        quiescence(e + c.alphaOverStandPat, 29000, false);
        EXPECT_EQ(ss.nodes > 1, c.searched) << c.fen << " alpha " << c.alphaOverStandPat;
    }
}

TEST_F(Quiescence, CapturesAreResolved) {
    // White wins a rook for nothing; the score shows it and the line is recorded.
    load("4k3/8/8/3r4/4P3/8/8/4K3 w - - 0 1");
    const int e = evaluate();
    const int s = quiescence(-30000, 30000, false);
    EXPECT_GT(s, e + 300);
    EXPECT_EQ(ss.pvLength[0], 1);
    EXPECT_EQ(text(ss.pv[0][0]), "e4d5");
}

TEST_F(Quiescence, StopsAtTheLastPly) {
    load("4k3/8/8/3r4/4P3/8/8/4K3 w - - 0 1");
    const int e = evaluate();
    pos.ply = MAX_PLY - 1;
    EXPECT_EQ(quiescence(e + 100, e + 200, false), e) << "the static score, no capture tried";
    EXPECT_EQ(ss.pvLength[MAX_PLY - 1], MAX_PLY - 1);
    pos.ply = 0;
}

}  // namespace
