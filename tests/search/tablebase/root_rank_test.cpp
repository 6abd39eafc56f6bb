// Ranking root moves by their tablebase results.
#include "search/tablebase/root_rank.h"

#include <gtest/gtest.h>

namespace {

// The braces zero the record, so count starts at 0 and the moves go in as listed. The list must
// fit into root.moves.
TbRootResult rootOf(std::initializer_list<TbMoveResult> moves) {
    TbRootResult root{};
    for (const TbMoveResult& m : moves) root.moves[root.count++] = m;
    return root;
}

// Lists all the moves, not just the kept ones: ranking moves the others behind them and leaves
// count alone.
std::vector<Move> order(const TbRootResult& root) {
    std::vector<Move> moves;
    for (int i = 0; i < root.count; ++i) moves.push_back(root.moves[i].move);
    return moves;
}

TEST(TablebaseRootRank, WinsByShortestDistanceLossesByLongest) {
    TbRootResult root = rootOf({{1, TbWdl::Draw, 0},
                                {2, TbWdl::Win, 9},
                                {3, TbWdl::Loss, 4},
                                {4, TbWdl::Win, 3},
                                {5, TbWdl::CursedWin, 1},
                                {6, TbWdl::Loss, 12},
                                {7, TbWdl::BlessedLoss, 7},
                                {8, TbWdl::Draw, 0}});
    // Only the quickest win is kept.
    EXPECT_EQ(tbRankRootMoves(root, true), 1);
    // Wins at 3 and 9, the cursed win, the draws 1 and 8 as listed, the blessed loss, then the
    // losses at 12 and 4.
    EXPECT_EQ(order(root), (std::vector<Move>{4, 2, 5, 1, 8, 7, 6, 3}));
}

TEST(TablebaseRootRank, KeepsEveryMoveOfTheBestDistance) {
    TbRootResult wins =
        rootOf({{1, TbWdl::Win, 7}, {2, TbWdl::Win, 5}, {3, TbWdl::Win, 5}, {4, TbWdl::Draw, 0}});
    EXPECT_EQ(tbRankRootMoves(wins, true), 2);
    // Moves 2 and 3 tie at 5 and stay in their listed order.
    EXPECT_EQ(order(wins), (std::vector<Move>{2, 3, 1, 4}));
    // A lost position: the moves that last longest.
    TbRootResult losses =
        rootOf({{1, TbWdl::Loss, 4}, {2, TbWdl::Loss, 20}, {3, TbWdl::Loss, 20}, {4, TbWdl::Loss, 1}});
    EXPECT_EQ(tbRankRootMoves(losses, true), 2);
    EXPECT_EQ(order(losses), (std::vector<Move>{2, 3, 1, 4}));
    // Cursed wins are draws by the rule: the distance does not choose.
    TbRootResult cursed =
        rootOf({{1, TbWdl::CursedWin, 110}, {2, TbWdl::CursedWin, 104}, {3, TbWdl::Draw, 0}});
    EXPECT_EQ(tbRankRootMoves(cursed, true), 2);
    // The distance still sorts the two, 104 before 110, but drops neither.
    EXPECT_EQ(order(cursed), (std::vector<Move>{2, 1, 3}));
}

TEST(TablebaseRootRank, WithoutTheFiftyMoveRuleCursedWinsAreWins) {
    TbRootResult root = rootOf(
        {{1, TbWdl::CursedWin, 120}, {2, TbWdl::Draw, 0}, {3, TbWdl::Win, 30}, {4, TbWdl::BlessedLoss, 110}});
    // Both count as wins; the one within the rule is quicker.
    EXPECT_EQ(tbRankRootMoves(root, false), 1);
    // With the rule off, 30 and 120 are compared as plain wins, so the draw comes after both.
    EXPECT_EQ(order(root), (std::vector<Move>{3, 1, 2, 4}));
    // Without the rule a blessed loss is worth as little as a full loss; with it, it lies between
    // that and a draw.
    EXPECT_EQ(tbResultWorth(TbWdl::BlessedLoss, false), -2);
    EXPECT_EQ(tbResultWorth(TbWdl::BlessedLoss, true), -1);
}

TEST(TablebaseRootRank, AllDrawsKeepTheirOrder) {
    TbRootResult root = rootOf({{5, TbWdl::Draw, 0}, {3, TbWdl::Draw, 0}, {9, TbWdl::Draw, 0}});
    EXPECT_EQ(tbRankRootMoves(root, true), 3);
    // Equal moves aren't sorted by move number: 5 stays ahead of 3.
    EXPECT_EQ(order(root), (std::vector<Move>{5, 3, 9}));
}

}  // namespace
