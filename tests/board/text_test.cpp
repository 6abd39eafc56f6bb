#include "board/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LineLength, DropsTheLineFeedAndACarriageReturnBeforeIt) {
    struct Case {
        std::string line;
        std::size_t length;
    };
    const Case cases[] = {
        {"getfen\n", 6},
        {"getfen\r\n", 6},
        {"getfen\r", 6},
        {"getfen", 6},
        {"quit\r\n", 4},
        {"\r\n", 0},
        {"\r", 0},
        {"\n", 0},
        {"", 0},
        // Only the line end goes: blanks, a second carriage return and a
        // carriage return inside the line stay.
        {"sd 3 \r\n", 5},
        {"go\r\r\n", 3},
        {"e2\re4\n", 5},
        {"\n\n", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(lineLength(c.line), c.length) << c.line;
    static_assert(lineLength("go\r\n") == 2);
}

}  // namespace
