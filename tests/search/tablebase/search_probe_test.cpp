// Tablebase probes in the search: the score band, the table's distance
// adjustment, and a search that finds a win through the tables.
#include "search/tablebase/search_probe.h"

#include <cstdlib>
#include <string>

#include "search/pvs.h"
#include "search/search_setup.h"
#include "search/think.h"

namespace {

std::string testTables() {
    const char* dir = std::getenv("QUOLM_SOURCE_DIR");
    const std::string file = __FILE__;
    return (dir != nullptr ? std::string(dir) : file.substr(0, file.rfind("/tests/"))) + "/tests/data/syzygy";
}

TEST(TablebaseScore, LiesBetweenEvaluationsAndMates) {
    EXPECT_LT(TB_WIN_SCORE, MATE_BOUND);
    EXPECT_EQ(TB_WIN_BOUND, TB_WIN_SCORE - MAX_PLY);
    struct Case {
        int worth, ply, score;
    };
    const Case cases[] = {
        {2, 1, TB_WIN_SCORE - 1},
        {2, 7, TB_WIN_SCORE - 7},
        {-2, 2, 2 - TB_WIN_SCORE},
        {0, 5, 0},
        {1, 3, 1},
        {-1, 4, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(tablebaseScore(c.worth, c.ply), c.score) << c.worth << " " << c.ply;
    // The nearer win scores higher, and every one is within the band.
    EXPECT_GT(tablebaseScore(2, 3), tablebaseScore(2, 9));
    EXPECT_GE(tablebaseScore(2, MAX_PLY), TB_WIN_BOUND);
}

TEST(TablebaseScore, TheTableKeepsTheDistanceFromThePosition) {
    // A win 5 plies from the root, found at ply 3, is 2 plies from that position.
    EXPECT_EQ(scoreToTt(TB_WIN_SCORE - 5, 3), TB_WIN_SCORE - 2);
    EXPECT_EQ(scoreFromTt(TB_WIN_SCORE - 2, 6), TB_WIN_SCORE - 8);
    EXPECT_EQ(scoreToTt(5 - TB_WIN_SCORE, 3), 2 - TB_WIN_SCORE);
    EXPECT_EQ(scoreFromTt(2 - TB_WIN_SCORE, 6), 8 - TB_WIN_SCORE);
    // Scores below the band stay as they are.
    EXPECT_EQ(scoreToTt(TB_WIN_BOUND - 1, 9), TB_WIN_BOUND - 1);
    EXPECT_EQ(scoreFromTt(1 - TB_WIN_BOUND, 9), 1 - TB_WIN_BOUND);
}

class TablebaseSearch : public SearchTest {
protected:
    void TearDown() override {
        tbLoad("");
        SearchTest::TearDown();
    }
};

// White wins by taking the pawn or pushing its own: every move of the root but
// the king's leads to a position the tables know, a win the evaluation can't see.
TEST_F(TablebaseSearch, FindsTheWinTheTablesProve) {
    if (!tbAvailable()) GTEST_SKIP() << "built without the probing library";
    const char* fen = "8/8/8/3p4/4P3/8/8/K6k w - - 0 1";
    load(fen);
    tablebaseSearchStart(ss);
    const int plain = searchNode(-INFINITE_SCORE, INFINITE_SCORE, 4 * ONE_PLY, true, false);
    EXPECT_LT(plain, TB_WIN_BOUND);
    EXPECT_EQ(ss.tbHits, 0u);

    ASSERT_EQ(tbLoad(testTables()).tables, 7);
    ttClear();
    searchStateReset(ss);
    load(fen);
    tablebaseSearchStart(ss);
    const int probed = searchNode(-INFINITE_SCORE, INFINITE_SCORE, 4 * ONE_PLY, true, false);
    EXPECT_GE(probed, TB_WIN_BOUND);
    EXPECT_LT(probed, MATE_BOUND);
    EXPECT_GT(ss.tbHits, 0u);

    // The same with the probes limited to 3 men: only exd5 reaches a table.
    ttClear();
    searchStateReset(ss);
    load(fen);
    tbOptions.probeLimit = 3;
    tablebaseSearchStart(ss);
    EXPECT_EQ(ss.tbProbeMen, 3);
    const int limited = searchNode(-INFINITE_SCORE, INFINITE_SCORE, 4 * ONE_PLY, true, false);
    tbOptions.probeLimit = 7;
    EXPECT_GE(limited, TB_WIN_BOUND);
}

TEST_F(TablebaseSearch, ProbesOnlyFromTheProbeDepthOn) {
    if (!tbAvailable()) GTEST_SKIP() << "built without the probing library";
    ASSERT_EQ(tbLoad(testTables()).tables, 7);
    load("8/8/8/3p4/4P3/8/8/K6k w - - 0 1");
    tbOptions.probeDepth = 5;
    tablebaseSearchStart(ss);
    tbOptions.probeDepth = 1;
    EXPECT_EQ(ss.tbProbeDepth, 5 * ONE_PLY);
    searchNode(-INFINITE_SCORE, INFINITE_SCORE, 4 * ONE_PLY, true, false);
    EXPECT_EQ(ss.tbHits, 0u) << "no node of a 4-ply search has 5 plies left";
}

}  // namespace

namespace {

// A search on four threads in a position of the tables: every thread probes
// the positions after its captures, the root keeps the skewer Qh8+ alone, and
// the score is a tablebase win.
TEST_F(TablebaseSearch, ThreadsSearchTheTablesAtOnce) {
    if (!tbAvailable()) GTEST_SKIP() << "built without the probing library";
    ASSERT_EQ(tbLoad(testTables()).tables, 7);
    load("4k3/8/8/8/8/8/1r6/4K2Q w - - 0 1");
    limits.uci = true;
    limits.maxDepth = 9;
    limits.threads = 4;
    limits.rootMoveCount = 1;
    limits.rootMoves[0] = mv("h1h8");
    const std::string out = captureOutput([&] { think(limits); });
    EXPECT_NE(out.find("bestmove h1h8"), std::string::npos) << out;
    EXPECT_NE(out.find("info depth 9 "), std::string::npos) << out;
    bool tablebaseWin = false;
    for (const std::string& line : outputLines(out))
        if (line.starts_with("info depth 9 ")) tablebaseWin = line.find(" score cp 98") != std::string::npos;
    EXPECT_TRUE(tablebaseWin) << out;
}

}  // namespace
