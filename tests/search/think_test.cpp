#include "search/think.h"

#include <cstring>
#include <sstream>

#include "search/clock/clock.h"
#include "search/root.h"
#include "search/tt.h"
#include "search_setup.h"

namespace {

class Think : public SearchTest {
protected:
    // The largest iteration depth of the UCI info lines.
    static int deepestIteration(const std::string& out) {
        int deepest = 0;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) {
            std::vector<std::string> m;
            if (matchPattern(l.c_str(), "info depth # *", m)) deepest = std::max(deepest, std::stoi(m[0]));
        }
        return deepest;
    }
    static std::string lastLine(const std::string& out) {
        std::string last;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) last = l;
        return last;
    }
};

TEST_F(Think, IterationLimits) {
    EXPECT_EQ(iterationLimit(0), 50);
    EXPECT_EQ(iterationLimit(3), 3);
    EXPECT_EQ(iterationLimit(-4), 1);
    EXPECT_EQ(iterationLimit(1000), MAX_ITERATIONS);
    // 63 plies keep the root's children within the storable depths, also with the
    // check extension and a half-ply extension.
    EXPECT_LT(MAX_ITERATIONS * ONE_PLY + 4 + 2 - ONE_PLY, 255);
    EXPECT_GE((MAX_ITERATIONS + 1) * ONE_PLY + 4 + 2 - ONE_PLY, 255);
}

TEST_F(Think, StopsAtTheDepthLimit) {
    load("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    limits.uci = true;
    limits.maxDepth = 3;
    const u64 key = pos.hashKey;
    const std::string out = captureOutput([&] { think(limits); });
    EXPECT_EQ(deepestIteration(out), 3);
    EXPECT_NE(out.find("info depth 1 "), std::string::npos);
    EXPECT_NE(out.find("info depth 2 "), std::string::npos);
    EXPECT_EQ(pos.hashKey, key) << "UCI leaves the board as it was";
    EXPECT_EQ(pos.histCount, 0);
    EXPECT_TRUE(matchPattern(lastLine(out), "bestmove % ponder % ") ||
                matchPattern(lastLine(out), "bestmove % "))
        << lastLine(out);
}

TEST_F(Think, NegativeDepthSearchesOnePly) {
    load("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    limits.uci = true;
    limits.maxDepth = -7;
    const std::string out = captureOutput([&] { think(limits); });
    EXPECT_EQ(deepestIteration(out), 1);
    std::vector<std::string> m;
    const std::string last = lastLine(out);
    ASSERT_TRUE(matchPattern(last.c_str(), "bestmove % *", m)) << last;
    u32 move = 0;
    ASSERT_TRUE(textToMove(m[0].c_str(), move));
    EXPECT_NE(legalMatch(move), 0u) << last;
}

TEST_F(Think, NoLegalMoveAnswersNullMoveInUci) {
    limits.uci = true;
    // The closing line says mated or stalemated and shows no line.
    struct Case {
        const char* fen;
        const char* score;
    };
    const Case cases[] = {{"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "mate 0"},
                          {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "cp 0"}};
    for (const Case& c : cases) {
        load(c.fen);
        ttStore(8, 0, BOUND_EXACT, makeMoveWord(sq("a1"), sq("a2")));  // a stale table move for the root
        const std::string out = captureOutput([&] { think(limits); });
        const std::string pattern = std::string("info depth 0 seldepth 0 score ") + c.score +
                                    " time # nodes # nps # hashfull #\nbestmove 0000\n";
        EXPECT_TRUE(matchPattern(out, pattern.c_str())) << out;
    }
}

TEST_F(Think, PonderMoveIsLegalAfterTheBestMove) {
    load("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    limits.uci = true;
    limits.maxDepth = 4;
    const std::string last = lastLine(captureOutput([&] { think(limits); }));
    std::vector<std::string> m;
    ASSERT_TRUE(matchPattern(last.c_str(), "bestmove % ponder % ", m)) << last;
    u32 best = 0;
    u32 reply = 0;
    ASSERT_TRUE(textToMove(m[0].c_str(), best));
    ASSERT_TRUE(makeMove(legalMatch(best)));
    ASSERT_TRUE(textToMove(m[1].c_str(), reply));
    EXPECT_NE(legalMatch(reply), 0u);
}

TEST_F(Think, PonderMoveFromTheTableOnlyWhenLegal) {
    // Mate in one: the PV has one move, so the reply comes from the table, and a
    // table move that is no move of the mated side is not offered.
    load("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    limits.uci = true;
    limits.maxDepth = 2;
    const std::string last = lastLine(captureOutput([&] { think(limits); }));
    EXPECT_EQ(last, "bestmove d1d8 ");
}

TEST_F(Think, UciPromotionInLowerCase) {
    load("7k/P7/8/8/8/8/8/K7 w - - 0 1");
    limits.uci = true;
    limits.maxDepth = 3;
    const std::string out = captureOutput([&] { think(limits); });
    EXPECT_TRUE(matchPattern(lastLine(out), "bestmove a7a8q *")) << lastLine(out);
    EXPECT_EQ(out.find("a7a8Q"), std::string::npos) << out;
}

TEST_F(Think, ConsolePlaysAndAnnouncesMate) {
    load("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    limits.maxDepth = 3;
    const std::string out = captureOutput([&] { think(limits); });
    EXPECT_NE(out.find("\nmove d1d8 \n\n\ncheckmate.\n\n"), std::string::npos) << out;
    EXPECT_EQ(pos.histCount, 1);
    EXPECT_EQ(cell(sq("d8")), WHITE * 8 + ROOK);
}

TEST_F(Think, ConsoleMateInTwo) {
    load("r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 10");
    limits.maxDepth = 4;
    const std::string out = captureOutput([&] { think(limits); });
    EXPECT_NE(out.find("\nmove d5f6 \n\n\ngives mate in 2.\n\n"), std::string::npos) << out;
}

TEST_F(Think, ConsoleMatedSideAnnouncesItsLoss) {
    // Black's only move is Kh7, and Qh5 or Qg7 mates.
    load("7k/5K2/8/6Q1/8/8/8/8 b - - 0 1");
    limits.maxDepth = 3;
    const std::string out = captureOutput([&] { think(limits); });
    EXPECT_NE(out.find("\nreceives mate in 1.\n\n"), std::string::npos) << out;
}

TEST_F(Think, ConsoleWithoutLegalMoves) {
    load("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
    EXPECT_EQ(captureOutput([&] { think(limits); }), "\nstalemate.\n\n");
    EXPECT_EQ(pos.histCount, 0);
    load("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
    ttStore(8, 0, BOUND_EXACT, makeMoveWord(sq("a1"), sq("a2")));
    EXPECT_EQ(captureOutput([&] { think(limits); }), "\nreceives mate in 0.\n\n") << "no move is invented";
    EXPECT_EQ(pos.histCount, 0);
}

TEST_F(Think, SoftTimeRuleEndsTheIterations) {
    load("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    activeLimits.uci = true;
    activeLimits.noTimeLimit = false;
    activeLimits.timeBudgetMs = 1 << 30;
    activeLimits.timeTargetMs = 1;  // 80/128 of it is nothing
    struct Case {
        u8 fixedTime;
        u8 noTimeLimit;
        int deepest;
    };
    // A UCI search on the clock keeps to its target from the first iteration on;
    // fixed time and no time limit know no soft rule.
    const Case cases[] = {{0, 0, 1}, {1, 0, 9}, {0, 1, 9}};
    for (const Case& c : cases) {
        activeLimits.fixedTime = c.fixedTime;
        activeLimits.noTimeLimit = c.noTimeLimit;
        prepareSearch();
        searchStartMs = nowMs() - 1000;  // a second has passed
        u64 total = 0;
        const std::string out = captureOutput([&] { runIterations(9, total); });
        EXPECT_EQ(deepestIteration(out), c.deepest) << int(c.fixedTime) << int(c.noTimeLimit);
    }
    // A console search always has its first eight iterations: it searches as many
    // nodes as a search of eight iterations without a time limit, from the same
    // empty tables.
    activeLimits.uci = false;
    ss.outputOff = true;
    u64 nodes[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        load("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
        ttClear();
        ttGeneration = 1;
        searchStateReset(ss);
        activeLimits.fixedTime = false;
        activeLimits.noTimeLimit = run != 0;
        prepareSearch();
        searchStartMs = nowMs() - 1000;
        runIterations(run == 0 ? 9 : 8, nodes[run]);
    }
    ss.outputOff = false;
    EXPECT_EQ(nodes[0], nodes[1]);
}

TEST_F(Think, ConsoleNodeTotalsCoverEveryIteration) {
    load("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    ss.outputOff = true;
    prepareSearch();
    u64 total = 0;
    runIterations(4, total);
    const u64 lastIteration = ss.nodes;
    EXPECT_GT(total, lastIteration) << "earlier iterations are counted too";
    ss.outputOff = false;
}

TEST_F(Think, ConsoleScoresFromTheEnginesSide) {
    // The console score line shows White's view: Black to move and winning shows a minus.
    load("4k3/8/8/8/8/8/r7/4K3 b - - 0 1");
    limits.engineSide = 1;
    limits.maxDepth = 2;
    const std::string out = captureOutput([&] { think(limits); });
    EXPECT_TRUE(matchPattern(out, "* 2 #* -#.# *")) << out;
}

TEST_F(Think, KeepsKillersAndClearsHistory) {
    load("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    ss.killer1[5] = 0x1234;
    ss.historyScore[1][2] = 99;
    ss.stop = true;
    prepareSearch();
    EXPECT_EQ(ss.killer1[5], 0x1234u);
    EXPECT_EQ(ss.historyScore[1][2], 0);
    EXPECT_FALSE(ss.stop);
    EXPECT_EQ(ss.nodes, 0u);
    EXPECT_EQ(ttGeneration, 2);
}

}  // namespace
