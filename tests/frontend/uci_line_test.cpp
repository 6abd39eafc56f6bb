/*
 * Checks how an input line is brought to single spaces, through a table of raw and expected texts,
 * and how leading white space is stepped over.
 */
#include "frontend/uci_line.h"

#include <gtest/gtest.h>

#include <string>

#include "board/text.h"

namespace {

TEST(SpaceUciLine, PartsTokensBySingleSpaces) {
    struct Case {
        const char* line;
        const char* spaced;
    };
    const Case cases[] = {
        {"isready\n", "isready\n"},
        {"  isready\n", "isready\n"},
        {"\tisready\n", "isready\n"},
        {"isready \t \n", "isready\n"},
        {"isready", "isready"},
        {"position startpos moves  e2e4 e7e5\n", "position startpos moves e2e4 e7e5\n"},
        {" \t position\t\tstartpos   moves e2e4\t\n", "position startpos moves e2e4\n"},
        {"go wtime  1000\tbtime 1000 \r\n", "go wtime 1000 btime 1000\n"},
        {"\n", "\n"},
        {" \t \n", "\n"},
        {"", ""},
        {"   ", ""},
    };
    // One string serves every row, so the call must replace what the row before left; the last two
    // rows expect it empty.
    std::string out;
    for (const Case& c : cases) {
        spaceUciLine(c.line, out);
        EXPECT_EQ(out, c.spaced) << '"' << c.line << '"';
    }
}

TEST(SkipBlanks, StopsAtTheFirstOtherCharacter) {
    EXPECT_STREQ(skipBlanks(" \t stop\n"), "stop\n");
    EXPECT_STREQ(skipBlanks("stop"), "stop");
    // The newline is skipped too, which leaves the empty text.
    EXPECT_STREQ(skipBlanks(" \t\n"), "");
}

}  // namespace
