/*
 * Runs epdTest on small perft files and compares everything it prints with expected text. The
 * fixture writes the file into a temporary directory and captures stdout, while header, footer and
 * end rebuild the fixed parts of the report, so a test adds just its depth lines and mismatch
 * counts. File lines are numbered from 1, refused ones included.
 */
#include "frontend/epd_perft.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/attack.h"
#include "frontend/file_read.h"
#include "frontend/temp_file.h"

namespace {

// The trailing blank matters: the report repeats the text before the first semicolon unchanged, so
// header must get the same characters.
const std::string START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - ";
const std::string RULE = "----------------------\n";

class EpdTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureAttackTables(); }

    // Runs the perft file with the given text; returns what it printed.
    std::string run(const std::string& text, bool* result = nullptr) {
        const std::string path = dir.write("perft.epd", text);
        // Text still in the stdio buffer has to leave before the capture starts, and epdTest's own
        // text has to be flushed before it is fetched.
        std::fflush(stdout);
        testing::internal::CaptureStdout();
        const bool ok = epdTest(path.c_str());
        std::fflush(stdout);
        if (result != nullptr) *result = ok;
        return testing::internal::GetCapturedStdout();
    }

    static std::string header(int n, const std::string& fen) {
        std::string text = "\nposition ";
        text += std::to_string(n);
        text += "\n";
        text += RULE;
        text += fen;
        text += "\n";
        text += RULE;
        return text;
    }
    static std::string footer(int unmatched) {
        return RULE + "unmatched: " + std::to_string(unmatched) + " \n\n";
    }
    static std::string end(int total) {
        return RULE + "end_of_file.\ntotal mismatched depths: " + std::to_string(total) + "\n";
    }

    TempDir dir;
};

TEST_F(EpdTest, InitialPositionToDepthTwo) {
    bool ok = false;
    // The start position has 20 first moves and 20 * 20 = 400 lines of two plies.
    const std::string out = run(START + ";D1 20 ;D2 400\n", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(out, header(1, START) + "depth 1: done\ndepth 2: done\n" + footer(0) + end(0));
}

TEST_F(EpdTest, MismatchesAreCountedPerLineAndInTotal) {
    const std::string kiwi = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - ";
    // Two counts are wrong on purpose: 21 for the 20 first moves, and 97863, one above the real
    // 97862. Each line reports 1 and the end adds them to 2; a mismatch doesn't stop the later
    // depths.
    const std::string out = run(START + ";D1 21 ;D2 400\n" + kiwi + ";D1 48 ;D2 2039 ;D3 97863\n");
    EXPECT_EQ(out, header(1, START) + "depth 1: error\ndepth 2: done\n" + footer(1) + header(2, kiwi) +
                       "depth 1: done\ndepth 2: done\ndepth 3: error\n" + footer(1) + end(2));
}

TEST_F(EpdTest, RefusedPositionsAndBlankLinesAreReportedAndSkipped) {
    // The blank line takes number 2, so the good line is position 3. Refused lines add nothing to
    // the mismatch total.
    const std::string out = run("not a position;D1 20\n\n" + START + ";D1 20\n");
    EXPECT_EQ(out, "position 1 - FEN error!\n\nposition 2 - FEN error!\n\n" + header(3, START) +
                       "depth 1: done\n" + footer(0) + end(0));
}

TEST_F(EpdTest, UnreadableCountKeepsThePreviousExpectedValue) {
    // The second line's D1 has no number: it is compared with the 20 read before.
    const std::string out = run(START + ";D1 20\n" + START + ";D1 twenty\n" + START + ";D1\n");
    EXPECT_EQ(out, header(1, START) + "depth 1: done\n" + footer(0) + header(2, START) + "depth 1: done\n" +
                       footer(0) + header(3, START) + "depth 1: done\n" + footer(0) + end(0));
}

TEST_F(EpdTest, LongLinesAndLongDepthWordsAreReadWhole) {
    const std::string padding(400, ' ');
    const std::string word = "D" + std::string(3000, 'x');
    // The long word still counts as depth 2: the depth comes from the entry's place on the line,
    // not from its word.
    const std::string out = run(START + ";" + padding + "D1 20 ;" + word + " 400\r\n");
    EXPECT_EQ(out, header(1, START) + "depth 1: done\ndepth 2: done\n" + footer(0) + end(0));
}

TEST_F(EpdTest, LineOverTheBoundIsARefusedPositionAndReadingGoesOn) {
    // A valid line padded past the bound is not read in part: it is a line the
    // runner can't use, and the next line is read as usual.
    const std::string over = START + ";D1 20 ;" + std::string(MAX_TEXT_LINE, ' ') + "D2 400\n";
    // The entries take 8 + 6 characters around the padding, so the line ends up 6 below
    // MAX_TEXT_LINE.
    const std::string within =
        START + ";D1 20 ;" + std::string(MAX_TEXT_LINE - START.size() - 20, ' ') + "D2 400\n";
    ASSERT_GT(over.size() - 1, MAX_TEXT_LINE);
    ASSERT_LE(within.size() - 1, MAX_TEXT_LINE);
    const std::string out = run(over + START + ";D1 20\n" + within);
    EXPECT_EQ(out, "position 1 - FEN error!\n\n" + header(2, START) + "depth 1: done\n" + footer(0) +
                       header(3, START) + "depth 1: done\ndepth 2: done\n" + footer(0) + end(0));
}

TEST_F(EpdTest, EndlessDeviceEndsAfterOneRefusedPosition) {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    // The device yields zero bytes without a line feed or an end, so reading must stop by itself;
    // the call still succeeds.
    EXPECT_TRUE(epdTest("/dev/zero"));
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "position 1 - FEN error!\n\n" + end(0));
}

TEST_F(EpdTest, LastLineWithoutLineFeedAndLineWithoutDepths) {
    const std::string out = run(START + "\n" + START + ";D1 20");
    EXPECT_EQ(out, header(1, START) + footer(0) + header(2, START) + "depth 1: done\n" + footer(0) + end(0));
}

TEST_F(EpdTest, EmptyFilePrintsTheEndOnly) { EXPECT_EQ(run(""), end(0)); }

TEST_F(EpdTest, UnreadableFileFails) {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(epdTest(dir.file("missing.epd").c_str()));
    // Linux lets a directory be opened for reading and fails at the first read, a different path
    // from the missing file.
    EXPECT_FALSE(epdTest(dir.path().c_str()));  // a directory
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
