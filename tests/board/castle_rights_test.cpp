// Castling rights follow the corner rooks: a right goes when its rook leaves
// the corner or is taken there, and stays while any other rook moves. The
// counts are those of a reference engine for the same positions.
#include <gtest/gtest.h>

#include "board/attack.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "moves/legal_move.h"
#include "moves/movegen.h"
#include "moves/perft.h"

namespace {

class CastleRights : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureAttackTables(); }
};

u64 count(int depth) {
    if (depth == 0) return 1;
    ScoredMove list[MAX_MOVES];
    const int n = generateMoves(list);
    u64 sum = 0;
    for (int i = 0; i < n; ++i)
        if (makeMove(list[i].move)) {
            sum += count(depth - 1);
            unmakeMove();
        }
    return sum;
}

TEST_F(CastleRights, CountsMatchTheRulesOfChess) {
    struct Case {
        const char* fen;
        int depth;
        u64 nodes;
    };
    constexpr Case CASES[] = {
        // Bxh8 Rxh8: the rook that recaptures on h8 may not castle.
        {"4k2r/8/8/7r/8/8/8/B3K3 w k - 0 1", 4, 84352},
        // The a4 rook moving keeps White's queen-side right for the a1 rook.
        {"4k3/8/8/8/R7/8/8/R3K3 w Q - 0 1", 4, 16536},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 4, 314346},
        {"r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", 4, 1274206},
    };
    for (const Case& c : CASES) {
        ASSERT_TRUE(setPosition(c.fen)) << c.fen;
        EXPECT_EQ(count(c.depth), c.nodes) << c.fen;
    }
}

TEST_F(CastleRights, RecapturingRookCannotCastle) {
    ASSERT_TRUE(setPosition("4k2r/8/8/7r/8/8/8/B3K3 w k - 0 1"));
    ASSERT_TRUE(playMoveIfLegal(makeMoveWord(0, 119)));  // Bxh8
    EXPECT_EQ(pos.castle, 0);
    ASSERT_TRUE(playMoveIfLegal(makeMoveWord(71, 119)));    // Rxh8
    ASSERT_TRUE(playMoveIfLegal(makeMoveWord(4, 5)));       // Kf1
    EXPECT_FALSE(playMoveIfLegal(makeMoveWord(116, 118)));  // e8g8 is no move
    ASSERT_TRUE(unmakeMove());
    ASSERT_TRUE(unmakeMove());
    ASSERT_TRUE(unmakeMove());
    EXPECT_EQ(pos.castle, CASTLE_BK);
}

TEST_F(CastleRights, OtherRookKeepsTheRight) {
    ASSERT_TRUE(setPosition("4k3/8/8/8/R7/8/8/R3K3 w Q - 0 1"));
    ASSERT_TRUE(playMoveIfLegal(makeMoveWord(48, 49)));  // Ra4-b4
    EXPECT_EQ(pos.castle, CASTLE_WQ);
    ASSERT_TRUE(playMoveIfLegal(makeMoveWord(116, 117)));  // Kf8
    EXPECT_TRUE(playMoveIfLegal(makeMoveWord(4, 2)));      // e1c1
    EXPECT_EQ(pos.castle, 0);
}

}  // namespace
