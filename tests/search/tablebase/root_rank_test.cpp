// Ranking root moves by their tablebase results.
#include "search/tablebase/root_rank.h"

#include <gtest/gtest.h>

namespace {

TbRootResult rootOf(std::initializer_list<TbMoveResult> moves) {
    TbRootResult root{};
    for (const TbMoveResult& m : moves) root.moves[root.count++] = m;
    return root;
}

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
    EXPECT_EQ(tbRankRootMoves(root, true), 2);
    EXPECT_EQ(order(root), (std::vector<Move>{4, 2, 5, 1, 8, 7, 6, 3}));
}

TEST(TablebaseRootRank, WithoutTheFiftyMoveRuleCursedWinsAreWins) {
    TbRootResult root = rootOf(
        {{1, TbWdl::CursedWin, 120}, {2, TbWdl::Draw, 0}, {3, TbWdl::Win, 30}, {4, TbWdl::BlessedLoss, 110}});
    EXPECT_EQ(tbRankRootMoves(root, false), 2);
    EXPECT_EQ(order(root), (std::vector<Move>{3, 1, 2, 4}));
    EXPECT_EQ(tbResultWorth(TbWdl::BlessedLoss, false), -2);
    EXPECT_EQ(tbResultWorth(TbWdl::BlessedLoss, true), -1);
}

TEST(TablebaseRootRank, AllDrawsKeepTheirOrder) {
    TbRootResult root = rootOf({{5, TbWdl::Draw, 0}, {3, TbWdl::Draw, 0}, {9, TbWdl::Draw, 0}});
    EXPECT_EQ(tbRankRootMoves(root, true), 3);
    EXPECT_EQ(order(root), (std::vector<Move>{5, 3, 9}));
}

}  // namespace
