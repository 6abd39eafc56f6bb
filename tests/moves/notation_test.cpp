/*
 * Checks both directions between move words and coordinate text. Printing depends on the word
 * alone, while parsing also takes the side to move from pos to colour a promoted piece. Parsing
 * does not ask whether the move is possible on the board.
 */
#include "moves/notation.h"

#include <gtest/gtest.h>

#include "moves_test_util.h"

namespace {

// moveToText writes to standard output, so its text is captured there; it ends in a space that
// moveText does not add.
std::string printed(u32 move) {
    testing::internal::CaptureStdout();
    moveToText(move);
    return testing::internal::GetCapturedStdout();
}

TEST(Notation, MoveToText) {
    EXPECT_EQ(printed(makeMoveWord(sq("e2"), sq("e4"))), "e2e4 ");
    EXPECT_EQ(printed(makeMoveWord(sq("e7"), sq("e8"), MF_PROMOTION, 5)), "e7e8Q ");
    // Codes 10 and 2 both print as N: the letter is upper case for either colour.
    EXPECT_EQ(printed(makeMoveWord(sq("b2"), sq("a1"), MF_PROMOTION | MF_CAPTURE, 10)), "b2a1N ");
    EXPECT_EQ(printed(makeMoveWord(sq("h7"), sq("h8"), MF_PROMOTION, 4)), "h7h8R ");
    EXPECT_EQ(printed(makeMoveWord(sq("a2"), sq("a1"), MF_PROMOTION, 11)), "a2a1B ");
    EXPECT_EQ(printed(makeMoveWord(4, 6, 0x81)), "e1g1 ");
    EXPECT_EQ(printed(0), "a1a1 ");
    char buffer[8];
    EXPECT_EQ(moveText(makeMoveWord(sq("e7"), sq("e8"), MF_PROMOTION, 13), buffer), 5);
    EXPECT_STREQ(buffer, "e7e8Q");
}

TEST(Notation, TextToMove) {
    ASSERT_TRUE(setPosition(START_FEN));
    struct Case {
        const char* text;
        bool ok;
        u32 move;
    };
    const Case cases[] = {
        {"e2e4", true, 0x3414},
        {"E2E4", true, 0x3414},
        {"e2e4\n", true, 0x3414},
        {"e2e4 and more", true, 0x3414},
        {"e7e8q", true, 0x05007464},
        {"e7e8Q", true, 0x05007464},
        {"a7a8n", true, 0x02007060},
        {"a7a8R", true, 0x04007060},
        {"a7a8b", true, 0x03007060},
        {"e2e9", false, 0},
        {"e7e8x", false, 0},
        {"i2e4", false, 0},
        {"e0e4", false, 0},
        {"e2", false, 0},
        {"", false, 0},
        {"e2e", false, 0},
        {"e2e4\r", false, 0},
    };
    for (const Case& c : cases) {
        // The filler value is never compared: m is looked at only when the text was accepted.
        u32 m = 0xDEADBEEF;
        EXPECT_EQ(textToMove(c.text, m), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(m, c.move) << c.text;
        }
    }
    ASSERT_TRUE(setPosition("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"));
    u32 m = 0;
    ASSERT_TRUE(textToMove("e2e1q", m));
    // Black is to move, so q becomes 8 + 5 = 13. The flags stay 0 even for a promotion, so a
    // parsed word differs from the generated one.
    EXPECT_EQ(movePromoted(m), 13);
    EXPECT_EQ(moveFlags(m), 0);
}

}  // namespace
