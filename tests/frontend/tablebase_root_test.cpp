// The root moves of a search in a position of the tables.
#include "frontend/tablebase_root.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "board/attack.h"
#include "board/fen.h"
#include "moves/legal_move.h"
#include "moves/notation.h"
#include "search/search_state.h"
#include "search/tablebase/tablebase.h"
#include "search/tablebase/tb_options.h"

namespace {

// The environment variable wins; without it the source root is this file's path cut before its
// last /tests/.
std::string testTables() {
    const char* dir = std::getenv("QUOLM_SOURCE_DIR");
    const std::string file = __FILE__;
    return (dir != nullptr ? std::string(dir) : file.substr(0, file.rfind("/tests/"))) + "/tests/data/syzygy";
}

// Needs the position set first, because the move is matched against the legal moves on the board.
Move moveOf(const char* text) {
    Move m = 0;
    EXPECT_TRUE(textToMove(text, m)) << text;
    return legalMatch(m);
}

// A set, so the tests don't depend on the order in which the moves are kept.
std::set<std::string> rootMoves(const SearchLimits& limits) {
    std::set<std::string> moves;
    for (int i = 0; i < limits.rootMoveCount; ++i) {
        char text[8];
        moveText(limits.rootMoves[i], text);
        moves.insert(text);
    }
    return moves;
}

class TablebaseRoot : public testing::Test {
protected:
    void SetUp() override {
        if (!tbAvailable()) GTEST_SKIP() << "built without the probing library";
        ensureAttackTables();
        ASSERT_EQ(tbLoad(testTables()).tables, 7);
    }
    // GoogleTest calls this after a skipped SetUp as well.
    void TearDown() override { tbLoad(""); }
};

TEST_F(TablebaseRoot, KeepsTheQuickestWins) {
    // The skewer Qh8+ takes the rook soonest.
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/1r6/4K2Q w - - 0 1"));
    SearchLimits limits{};
    keepTablebaseRootMoves(limits);
    // From h8 the queen checks on the back rank and attacks b2 on the diagonal: check, reply and
    // capture make the three plies scored below.
    EXPECT_EQ(rootMoves(limits), (std::set<std::string>{"h1h8"}));
    // The root's score: a win three plies from its capture.
    EXPECT_TRUE(limits.tbRoot);
    EXPECT_EQ(limits.tbRootScore, TB_WIN_SCORE - 3);
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/3QK3 w - - 0 1"));
    // Starts again from an empty list: moves kept by the first call would count as the search
    // moves of the second.
    limits = SearchLimits{};
    keepTablebaseRootMoves(limits);
    EXPECT_EQ(rootMoves(limits), (std::set<std::string>{"e1d2", "e1e2", "e1f2", "d1d5", "d1d6"}));
}

TEST_F(TablebaseRoot, KeepsTheLongestDefence) {
    // Black's king on f8 gives the mate soonest; e7 and f7 hold out longer.
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/3QK3 b - - 0 1"));
    SearchLimits limits{};
    keepTablebaseRootMoves(limits);
    EXPECT_EQ(rootMoves(limits), (std::set<std::string>{"e8e7", "e8f7"}));
    // Negative because the side to move loses; the 16 plies are added, so a longer defence scores
    // higher.
    EXPECT_EQ(limits.tbRootScore, 16 - TB_WIN_SCORE);
}

TEST_F(TablebaseRoot, KeepsTheBestOfTheSearchMoves) {
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/1r6/4K2Q w - - 0 1"));
    SearchLimits limits{};
    for (const char* m : {"h1h2", "h1g2", "e1d1", "e1f1"})
        limits.rootMoves[limits.rootMoveCount++] = moveOf(m);
    keepTablebaseRootMoves(limits);
    // Qh2 and Qg2 lose the queen to the rook at once, and Kd1 loses it to Rb1+; after Kf1 Rb1+ Kg2
    // the king retakes on h1, a draw.
    EXPECT_EQ(rootMoves(limits), (std::set<std::string>{"e1f1"}));
    EXPECT_TRUE(limits.tbRoot);
    EXPECT_EQ(limits.tbRootScore, 0) << "a draw";
}

TEST_F(TablebaseRoot, LeavesOtherPositionsAlone) {
    const char* fens[] = {
        "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1",     // castling rights
        "4k3/8/8/8/8/8/1n6/R3K2Q w - - 0 1",  // five men
        "4k3/8/8/8/8/8/1n6/4K2Q w - - 0 1",   // no table for the material
    };
    for (const char* fen : fens) {
        ASSERT_TRUE(setPosition(fen)) << fen;
        SearchLimits limits{};
        keepTablebaseRootMoves(limits);
        EXPECT_EQ(limits.rootMoveCount, 0) << fen;
        EXPECT_FALSE(limits.tbRoot) << fen;
    }
    // SyzygyProbeLimit 0 turns the tables off.
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/1r6/4K2Q w - - 0 1"));
    tbOptions.probeLimit = 0;
    SearchLimits limits{};
    keepTablebaseRootMoves(limits);
    // Restored before the check, since tbOptions outlives this test; the same position gave a move
    // in KeepsTheQuickestWins, so the limit alone keeps the list empty.
    tbOptions.probeLimit = 7;
    EXPECT_EQ(limits.rootMoveCount, 0);
}

}  // namespace
