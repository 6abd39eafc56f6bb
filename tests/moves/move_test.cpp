/*
 * Pins the bit layout of a move word and the entries that the promotion and en-passant helpers
 * append to a list. The expected values are written out in hex, so a shifted field shows at once.
 */
#include "moves/move.h"

#include <gtest/gtest.h>

#include "moves_test_util.h"

namespace {

TEST(Move, WordLayout) {
    // The low byte is the from square and the next the to square: e2 is 0x14 and e4 is 0x34. Flags
    // follow in the third byte, the promoted piece in the top one.
    EXPECT_EQ(makeMoveWord(sq("e2"), sq("e4")), 0x3414u);
    const u32 exd8q = makeMoveWord(sq("e7"), sq("d8"), MF_PROMOTION | MF_CAPTURE, 5);
    EXPECT_EQ(exd8q, 0x05607364u);
    EXPECT_GT(exd8q, 0xFFFFFFu);
    EXPECT_TRUE(exd8q & MOVE_CAPTURE_MASK);
    EXPECT_TRUE(exd8q & MOVE_TACTICAL_MASK);
    EXPECT_EQ(movePromoted(exd8q), 5);
    EXPECT_EQ(makeMoveWord(sq("g2"), sq("g1"), MF_PROMOTION, 10), 0x0A400616u);
    EXPECT_EQ(makeMoveWord(4, 6, MF_CASTLE | CASTLE_WK), 0x00810604u);
    EXPECT_EQ(makeMoveWord(116, 114, MF_CASTLE | CASTLE_BQ), 0x00887274u);
    EXPECT_EQ(moveFrom(0x00887274u), 116);
    EXPECT_EQ(moveTo(0x00887274u), 114);
    EXPECT_EQ(moveFlags(0x00887274u), 0x88);
}

TEST(Move, PromotionsAndEnPassantEntries) {
    ASSERT_TRUE(setPosition("r3k3/1P6/8/3pP3/8/8/8/4K3 w - d6 0 1"));
    ScoredMove list[MAX_MOVES];
    int count = 0;
    addPromotions(list, count, sq("b7"), sq("a8"));
    addPromotions(list, count, sq("b7"), sq("b8"));
    addEnPassant(list, count, sq("e5"), sq("d6"));
    ASSERT_EQ(count, 9);
    const int kinds[4] = {5, 4, 3, 2};
    for (int i = 0; i < 4; ++i) {
        // No flag is passed in: the rook on a8 gives 0x60, capture and promotion, the empty b8
        // only 0x40.
        EXPECT_EQ(list[i].move, makeMoveWord(sq("b7"), sq("a8"), 0x60, kinds[i]));
        EXPECT_EQ(list[i + 4].move, makeMoveWord(sq("b7"), sq("b8"), 0x40, kinds[i]));
    }
    EXPECT_EQ(list[8].move, 0x00305344u);
    for (int i = 0; i < count; ++i) EXPECT_EQ(list[i].score, 0);

    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/6p1/4K3 b - - 0 1"));
    count = 0;
    addPromotions(list, count, sq("g2"), sq("g1"));
    EXPECT_EQ(list[3].move, 0x0A400616u);
    EXPECT_EQ(list[0].move >> 24, 13u);
}

}  // namespace
