/*
 * Reads lines from temporary files through readUciLine, checking both the result and where the
 * stream is left. Successive calls carry on from that point and reuse one string, which is empty
 * after TooLong or End.
 */
#include "frontend/uci_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The caller owns the stream and must close it, which also deletes the file. Without the rewind,
// reading would start at the end of the text.
std::FILE* streamOf(const std::string& text) {
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    return f;
}

TEST(ReadUciLine, KeepsTheLineFeedAndStopsAfterIt) {
    std::FILE* f = streamOf("isready\ngo depth 3\nlast");
    std::string line;
    EXPECT_EQ(readUciLine(f, line), LineRead::Line);
    EXPECT_EQ(line, "isready\n");
    // Nothing beyond the line feed was taken.
    EXPECT_EQ(std::getc(f), 'g');
    std::ungetc('g', f);
    EXPECT_EQ(readUciLine(f, line), LineRead::Line);
    EXPECT_EQ(line, "go depth 3\n");
    // Text without a final line feed still counts as a line; End comes only once nothing is left.
    EXPECT_EQ(readUciLine(f, line), LineRead::Line);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(readUciLine(f, line), LineRead::End);
    EXPECT_EQ(line, "");
    std::fclose(f);
}

TEST(ReadUciLine, ReadsLinesFarLongerThanFourKilobytes) {
    std::string position = "position startpos moves";
    // Each move adds five characters, so the line grows to about 10000.
    for (int i = 0; i < 2000; ++i) position += i % 2 ? " g8f6" : " g1f3";
    position += "\n";
    ASSERT_GT(position.size(), 4096u);
    std::FILE* f = streamOf(position + "isready\n");
    std::string line;
    EXPECT_EQ(readUciLine(f, line), LineRead::Line);
    EXPECT_EQ(line, position);
    EXPECT_EQ(readUciLine(f, line), LineRead::Line);
    EXPECT_EQ(line, "isready\n");
    std::fclose(f);
}

TEST(ReadUciLine, DropsALineOverTheLimitWhole) {
    std::FILE* f = streamOf(std::string(100, 'x') + "\nstop\n" + std::string(11, 'y'));
    std::string line;
    EXPECT_EQ(readUciLine(f, line, 10), LineRead::TooLong);
    EXPECT_EQ(line, "");
    EXPECT_EQ(readUciLine(f, line, 10), LineRead::Line);
    EXPECT_EQ(line, "stop\n");
    // A line at the limit is kept; one character more is not.
    EXPECT_EQ(readUciLine(f, line, 10), LineRead::TooLong);
    EXPECT_EQ(readUciLine(f, line, 10), LineRead::End);
    std::fclose(f);
    // Nine digits and the line feed make exactly ten, so the line feed counts towards the limit.
    f = streamOf("123456789\n");
    EXPECT_EQ(readUciLine(f, line, 10), LineRead::Line);
    EXPECT_EQ(line, "123456789\n");
    std::fclose(f);
}

}  // namespace
