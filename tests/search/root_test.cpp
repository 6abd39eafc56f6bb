#include "search/root.h"

#include <sstream>
#include <vector>

#include "frontend/report/report_format.h"
#include "search/clock/clock.h"
#include "search/report/pv_text.h"
#include "search/report/root_lines.h"
#include "search_setup.h"

namespace {

class Root : public SearchTest {
protected:
    static std::vector<std::string> lines(const std::string& out) { return outputLines(out); }
    static void setPv(std::initializer_list<const char*> moves) {
        int i = 0;
        for (const char* m : moves) {
            ss.pv[0][i++] = mv(m);
            ASSERT_TRUE(makeMove(ss.pv[0][i - 1]));
        }
        for (int j = 0; j < i; ++j) unmakeMove();
        ss.pv[0][i] = 0;
        ss.pvLength[0] = i;
    }
};

TEST_F(Root, MateScoreConversion) {
    struct Case {
        int score;
        int moves;
    };
    const Case cases[] = {{9999, 1},   {9997, 2},   {9998, 1},   {9872, 64},
                          {-9998, -1}, {-9996, -2}, {-9872, -64}};
    for (const Case& c : cases) EXPECT_EQ(mateInMoves(c.score), c.moves) << c.score;
}

TEST_F(Root, PawnTexts) {
    struct Case {
        int centipawns;
        const char* text;
    };
    const Case cases[] = {{0, "0.00"},   {35, "0.35"},      {-35, "-0.35"},  {-5, "-0.05"},
                          {100, "1.00"}, {-1234, "-12.34"}, {9871, "98.71"}, {-30000, "-300.00"}};
    for (const Case& c : cases) {
        char buf[PAWNS_TEXT_SIZE];
        EXPECT_EQ(formatPawns(c.centipawns, buf), static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(buf, c.text);
        // The same text as the float format gives, on this build.
        char f[PAWNS_TEXT_SIZE];
        std::snprintf(f, sizeof f, "%.2f", c.centipawns * 0.01f);
        EXPECT_STREQ(buf, f);
    }
}

TEST_F(Root, ConsoleLineFromWhitesView) {
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    setPv({"e2e4", "e7e5"});
    ss.nodes = 123456;
    activeLimits.engineSide = 1;
    EXPECT_EQ(captureOutput([] { reportNewBest(-35, 24); }), " 6 123456      0.35 e2e4 e7e5 \n");
    activeLimits.engineSide = 0;
    EXPECT_EQ(captureOutput([] { reportNewBest(-35, 24); }), " 6 123456     -0.35 e2e4 e7e5 \n");
    EXPECT_EQ(captureOutput([] { reportNewBest(0, 40); }), "10 123456      0.00 e2e4 e7e5 \n");
    ss.nodes = 123456789012ULL;
    EXPECT_EQ(captureOutput([] { reportNewBest(250, 8); }), " 2 123456789012 2.50 e2e4 e7e5 \n");
    ss.pvLength[0] = 1;
    EXPECT_EQ(captureOutput([] { reportNewBest(250, 8); }), "") << "a one-move line prints nothing";
}

TEST_F(Root, UciLineFormats) {
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    activeLimits.uci = true;
    searchStartMs = nowMs();
    ss.nodes = 5000;
    setPv({"e2e4", "e7e5", "g1f3"});
    const char* line = "info depth # seldepth # score * #* time # nodes 5000 nps # hashfull # pv * \n";
    struct Case {
        int score;
        int depth;
        int selDepth;
        ScoreBound bound;
        const char* kind;
        int shown;
        const char* boundText;
        const char* pv;
    };
    // seldepth is the deepest ply the iteration reached, whatever the line's length.
    // A mate score keeps of the line only what leads to that mate: from the initial
    // position nothing after the first move.
    const Case cases[] = {
        {25, 12, 0, ScoreBound::Exact, "cp", 25, "", "e2e4 e7e5 g1f3 "},
        {9871, 12, 7, ScoreBound::Exact, "cp", 9871, "", "e2e4 e7e5 g1f3 "},
        {9997, 12, 3, ScoreBound::Exact, "mate", 2, "", "e2e4 "},
        {-9998, 12, 17, ScoreBound::Exact, "mate", -1, "", "e2e4 "},
        {9997, 12, 3, ScoreBound::Lower, "mate", 2, " lowerbound", "e2e4 "},
        {-30, 8, 2, ScoreBound::Lower, "cp", -30, " lowerbound", "e2e4 e7e5 g1f3 "},
        {40, 8, 11, ScoreBound::Upper, "cp", 40, " upperbound", "e2e4 e7e5 g1f3 "},
    };
    for (const Case& c : cases) {
        ss.selDepth = c.selDepth;
        const std::string out = captureOutput([&] { reportNewBest(c.score, c.depth, c.bound); });
        std::vector<std::string> m;
        ASSERT_TRUE(matchPattern(out.c_str(), line, m)) << out;
        EXPECT_EQ(m[0], std::to_string(c.depth / 4));
        EXPECT_EQ(m[1], std::to_string(c.selDepth));
        EXPECT_EQ(m[2], c.kind);
        EXPECT_EQ(m[3], std::to_string(c.shown));
        EXPECT_EQ(m[4], c.boundText) << out;
        EXPECT_EQ(m[8], c.pv);
    }
    // Five moves at depth 3: the line is longer than the iteration.
    setPv({"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"});
    ss.selDepth = 9;
    const std::string out = captureOutput([] { reportNewBest(25, 12); });
    std::vector<std::string> m;
    ASSERT_TRUE(matchPattern(out.c_str(), line, m)) << out;
    EXPECT_EQ(m[1], "9");
    EXPECT_EQ(m[8], "e2e4 e7e5 g1f3 b8c6 f1b5 ");
    // A multi-line search numbers its lines.
    EXPECT_EQ(captureOutput([] {
                  reportUciLine(2, 25, ScoreBound::Exact, 12);
              }).rfind("info depth 3 seldepth 9 multipv 2 score cp 25 time ", 0),
              0u);
}

TEST_F(Root, PvTextCompletedFromTheTable) {
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const u64 key = pos.hashKey;
    // The table knows the replies e7e5 and g1f3.
    ASSERT_TRUE(makeMove(mv("e2e4")));
    ttStore(8, 0, BOUND_EXACT, mv("e7e5"));
    ASSERT_TRUE(makeMove(mv("e7e5")));
    ttStore(4, 0, BOUND_LOWER, mv("g1f3"));
    unmakeMove();
    unmakeMove();
    setPv({"e2e4"});
    char text[PV_TEXT_SIZE];
    EXPECT_EQ(buildPvText(text, 4), 3);
    EXPECT_STREQ(text, "e2e4 e7e5 g1f3 ");
    EXPECT_EQ(pos.hashKey, key);
    EXPECT_EQ(pos.histCount, 0);
    // A line as long as the iteration is printed from the PV table; the table is not walked.
    EXPECT_EQ(buildPvText(text, 1), 1);
    EXPECT_STREQ(text, "e2e4 ");
}

TEST_F(Root, MateLineIsCompletedToTheMate) {
    EXPECT_EQ(matePlies(-9998), 2);
    EXPECT_EQ(matePlies(9995), 5);
    EXPECT_EQ(matePlies(9994), 5) << "mate 3, as 9995";
    EXPECT_EQ(matePlies(-9997), 2) << "mate -1, as -9998";
    EXPECT_EQ(matePlies(9872), 127);
    EXPECT_EQ(matePlies(-9872), 128);
    EXPECT_EQ(matePlies(9871), 0);
    EXPECT_EQ(matePlies(-35), 0);
    // Black's only move is Kh7, and Qh5 mates: a mate at ply 2, though the PV
    // table's line holds one move, as long as the iteration.
    load("7k/5K2/8/6Q1/8/8/8/8 b - - 0 1");
    setPv({"h8h7"});
    char text[PV_TEXT_SIZE];
    // Qh4, Qh5 and Qg7 mate.
    const auto mates = [](const char* t) {
        const std::string s(t);
        return s == "h8h7 g5h4 " || s == "h8h7 g5h5 " || s == "h8h7 g5g7 ";
    };
    EXPECT_EQ(buildPvText(text, 1, -9998), 2) << "nothing in the table: the mate is found";
    EXPECT_TRUE(mates(text)) << text;
    ASSERT_TRUE(makeMove(mv("h8h7")));
    ttStore(8, 9999, BOUND_EXACT, mv("g5h4"));
    unmakeMove();
    EXPECT_EQ(buildPvText(text, 1, -9998), 2);
    EXPECT_STREQ(text, "h8h7 g5h4 ") << "the table's mate comes first";
    EXPECT_EQ(buildPvText(text, 1), 1) << "a score that is no mate keeps the iteration's rule";
    EXPECT_STREQ(text, "h8h7 ");
    EXPECT_EQ(pos.histCount, 0);
    // A table move that does not mate is left for one that does.
    ASSERT_TRUE(makeMove(mv("h8h7")));
    ttStore(8, 9999, BOUND_EXACT, mv("f7f8"));
    unmakeMove();
    EXPECT_EQ(buildPvText(text, 1, -9998), 2);
    EXPECT_TRUE(mates(text)) << text;
    // A line of the PV table that mates stays, a longer one is cut at the mate.
    setPv({"h8h7", "g5g7"});
    const u32* line = nullptr;
    EXPECT_EQ(lineToReport(line, 0, -9998, ScoreBound::Exact), 2);
    EXPECT_EQ(moveTo(line[1]), sq("g7"));
    // A mate score that is only a bound shows the first move alone.
    EXPECT_EQ(lineToReport(line, 3, -9998, ScoreBound::Upper), 1);
    EXPECT_EQ(line[0], mv("h8h7"));
    // A mate that no line of the position has (Black to mate at ply 3) keeps the
    // first move.
    EXPECT_EQ(lineToReport(line, 0, 9997, ScoreBound::Exact), 1);
    EXPECT_EQ(line[0], mv("h8h7"));
    EXPECT_EQ(pos.histCount, 0);
}

TEST_F(Root, PvTextWalkEndsOnAMoveThatIsNotThere) {
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    ASSERT_TRUE(makeMove(mv("e2e4")));
    ttStore(8, 0, BOUND_EXACT, makeMoveWord(sq("e2"), sq("e4")));  // no black pawn stands on e2
    unmakeMove();
    setPv({"e2e4"});
    char text[PV_TEXT_SIZE];
    EXPECT_EQ(buildPvText(text, 5), 1);
    EXPECT_STREQ(text, "e2e4 ");
}

TEST_F(Root, PvTextCycleIsCutToTheIterationDepth) {
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const char* cycle[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int i = 0; i < 4; ++i) {
        ttStore(8, 0, BOUND_EXACT, mv(cycle[i]));
        ASSERT_TRUE(makeMove(mv(cycle[i])));
    }
    for (int i = 0; i < 4; ++i) unmakeMove();
    setPv({"g1f3"});
    // The walk of the table runs round the cycle; the console's line is cut to the
    // iteration depth.
    const Move* line = nullptr;
    EXPECT_EQ(lineToReport(line, 6, 0, ScoreBound::Exact), 6);
    EXPECT_EQ(line, ttPvLine);
    EXPECT_EQ(pos.histCount, 0);
    // The UCI text stops where the start position comes back: the game would be
    // drawn by repetition there.
    char text[PV_TEXT_SIZE];
    EXPECT_EQ(buildPvText(text, 6), 4);
    EXPECT_STREQ(text, "g1f3 g8f6 f3g1 f6g8 ");
    EXPECT_EQ(pos.histCount, 0);
}

TEST_F(Root, PvTextStopsWhereTheGameWouldEnd) {
    struct Case {
        const char* fen;
        const char* before;  // game moves played before the search
        std::vector<const char*> pv;
        const char* text;
    };
    const Case cases[] = {
        // A position of the game before the root comes back on the second move.
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1",
         "a1a2 e8d8 a2a1 d8e8",
         {"a1b1", "e8d8", "b1a1", "d8e8", "a1a2"},
         "a1b1 e8d8 b1a1 "},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a2 e8d8", {"a2a1", "d8e8", "a1b1"}, "a2a1 d8e8 "},
        // The half-move clock reaches 100 with the second move of the line.
        {"4k3/8/8/8/8/8/8/R3K3 w - - 98 80", "", {"a1a2", "e8d8", "a2a3", "d8e8"}, "a1a2 e8d8 "},
        // A pawn move resets the clock: nothing ends the line.
        {"4k3/8/8/8/8/8/P7/R3K3 w - - 98 80", "", {"a2a3", "e8d8", "a1a2", "d8e8"}, "a2a3 e8d8 a1a2 d8e8 "},
    };
    for (const Case& c : cases) {
        load(c.fen);
        std::string before = c.before;
        for (std::size_t at = 0; at < before.size(); at += 5)
            ASSERT_TRUE(playMoveIfLegal(mv(before.substr(at, 4).c_str())));
        const int history = pos.histCount;
        for (std::size_t i = 0; i < c.pv.size(); ++i) {
            ss.pv[0][i] = mv(c.pv[i]);
            ASSERT_TRUE(makeMove(ss.pv[0][i])) << c.pv[i];
        }
        for (std::size_t i = 0; i < c.pv.size(); ++i) unmakeMove();
        ss.pvLength[0] = static_cast<int>(c.pv.size());
        activeLimits.uci = true;
        char text[PV_TEXT_SIZE];
        buildPvText(text, static_cast<int>(c.pv.size()));
        EXPECT_STREQ(text, c.text) << c.fen << " after " << c.before;
        EXPECT_EQ(pos.histCount, history);
    }
}

TEST_F(Root, PromotionLettersInLowerCaseForUci) {
    load("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    setPv({"a7a8n", "e8d7"});
    activeLimits.uci = true;
    char text[PV_TEXT_SIZE];
    buildPvText(text, 2);
    EXPECT_STREQ(text, "a7a8n e8d7 ");
    char move[8];
    reportMoveText(ss.pv[0][0], true, move);
    EXPECT_STREQ(move, "a7a8n");
    activeLimits.uci = false;
    reportMoveText(ss.pv[0][0], false, move);
    EXPECT_STREQ(move, "a7a8N") << "the console keeps the capital";
    ss.nodes = 10;
    EXPECT_EQ(captureOutput([] { reportNewBest(900, 8); }), " 2 10          9.00 a7a8N e8d7 \n");
}

TEST_F(Root, UciProgressLines) {
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    activeLimits.uci = true;
    searchStartMs = nowMs();
    const std::string out = captureOutput([] { rootSearch(-30000, 30000, 8); });
    const std::vector<std::string> v = lines(out);
    int seen = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::vector<std::string> m;
        if (!matchPattern(v[i].c_str(), "info currmove %  currmovenumber #", m)) continue;
        ++seen;
        EXPECT_EQ(std::stoi(m[1]), seen);
        const bool next = i + 1 < v.size() && matchPattern(v[i + 1], "info time # nodes # nps # hashfull #");
        EXPECT_EQ(next, seen % 7 == 0) << "line " << i << ": " << v[i];
    }
    EXPECT_EQ(seen, 20);
    EXPECT_EQ(ss.rootMovesSearched, 20);
}

TEST_F(Root, NoOutputWhenSwitchedOff) {
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    activeLimits.uci = true;
    ss.outputOff = true;
    const std::string out = captureOutput([] { rootSearch(-30000, 30000, 8); });
    ss.outputOff = false;
    EXPECT_EQ(out, "");
    EXPECT_NE(ss.pv[0][0], 0u);
}

TEST_F(Root, MatedAndStalematedRoots) {
    load("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
    EXPECT_EQ(captureOutput([] { EXPECT_EQ(rootSearch(-30000, 30000, 8), -MATE_SCORE); }), "");
    EXPECT_EQ(ss.rootMovesSearched, 0);
    load("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
    EXPECT_EQ(captureOutput([] { EXPECT_EQ(rootSearch(-30000, 30000, 8), 0); }), "");
    EXPECT_EQ(ss.rootMovesSearched, 0);
}

TEST_F(Root, FindsMateInOneAndReportsIt) {
    load("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    activeLimits.uci = true;
    searchStartMs = nowMs();
    int s = 0;
    const std::string out = captureOutput([&] { s = rootSearch(-30000, 30000, 8); });
    EXPECT_EQ(s, MATE_SCORE - 1);
    EXPECT_EQ(text(ss.pv[0][0]), "d1d8");
    EXPECT_NE(out.find(" score mate 1 "), std::string::npos) << out;
}

TEST_F(Root, FailLowIsAlphaAndFailHighRecordsTheKiller) {
    load("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    ss.outputOff = true;
    EXPECT_EQ(rootSearch(5000, 5001, 4), 5000) << "no move beats alpha: alpha";
    EXPECT_EQ(ss.pvLength[0], 0);
    EXPECT_GE(rootSearch(-5000, -4000, 4), -4000);
    EXPECT_EQ(ss.rootMovesSearched, 1) << "the first move already reached beta";
    EXPECT_NE(ss.killer1[0], 0u);
    EXPECT_EQ(ss.killer1[0], ss.pv[0][0]);
    ss.outputOff = false;
}

}  // namespace

namespace {

// What the clock reads of a root search: the nodes below the best move and
// below all moves, the root's own node left out.
TEST_F(Root, CountsTheNodesBelowTheBestMove) {
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    ss.outputOff = true;
    const u64 before = ss.nodes;
    rootSearch(-30000, 30000, 16);
    EXPECT_EQ(ss.rootNodes, ss.nodes - before);
    EXPECT_GT(ss.rootBestMoveNodes, 0u);
    EXPECT_LT(ss.rootBestMoveNodes, ss.rootNodes);
    // A single legal move has every node but the root's below it.
    load("7k/8/8/8/8/8/6q1/7K w - - 0 1");
    const u64 single = ss.nodes;
    rootSearch(-30000, 30000, 16);
    EXPECT_EQ(ss.rootNodes, ss.nodes - single);
    EXPECT_EQ(ss.rootBestMoveNodes, ss.rootNodes - 1);
    // No legal move: no nodes below any move.
    load("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
    rootSearch(-30000, 30000, 8);
    EXPECT_EQ(ss.rootBestMoveNodes, 0u);
    EXPECT_EQ(ss.rootNodes, 1u);
    ss.outputOff = false;
}

}  // namespace
