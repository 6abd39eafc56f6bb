/*
 * Pins down how text becomes integers. Leading blanks are skipped, a number out of range is
 * clamped to the nearest limit and still counts as read, and a failed read leaves the caller's
 * variable untouched. The readers differ in what they accept around the digits: readInt and
 * readU64 ignore what follows, readWholeInt allows only blanks there, and readCount takes no sign.
 * The last tests cover a bounded step into a command line and a clamp from 64 to 32 bits.
 */
#include "frontend/number.h"

#include <gtest/gtest.h>

namespace {

// In rows that fail, value is the 99 the variable held before the call, which proves that nothing
// was written to it.
struct IntCase {
    const char* text;
    bool read;
    i32 value;
};

// At most one sign is taken and a digit must follow it directly, so both "- 5" and "--5" fail.
TEST(ReadInt, FollowsTheRulesOfPercentD) {
    const IntCase cases[] = {
        {"42", true, 42},
        {"  \t17 rest", true, 17},
        {"-5", true, -5},
        {"+8", true, 8},
        {"12abc", true, 12},
        {"007", true, 7},
        {"", false, 99},
        {"abc", false, 99},
        {"- 5", false, 99},
        {"--5", false, 99},
        {"2147483647", true, INT32_MAX},
        {"2147483648", true, INT32_MAX},
        {"99999999999999999999999", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"-2147483649", true, INT32_MIN},
        {"-99999999999999999999999", true, INT32_MIN},
    };
    for (const IntCase& c : cases) {
        i32 v = 99;
        EXPECT_EQ(readInt(c.text, v), c.read) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

// "12abc", which readInt reads as 12, is refused here, while blanks on either side are fine.
TEST(ReadWholeInt, TheTextIsTheNumberAndNothingElse) {
    const IntCase cases[] = {
        {"42", true, 42},
        {" -3 ", true, -3},
        {"+8\t", true, 8},
        {"2147483648", true, INT32_MAX},
        {"-99999999999", true, INT32_MIN},
        {"12abc", false, 99},
        {"1e9", false, 99},
        {"3 4", false, 99},
        {"1.5", false, 99},
        {"", false, 99},
        {"  ", false, 99},
        {"abc", false, 99},
    };
    for (const IntCase& c : cases) {
        i32 v = 99;
        EXPECT_EQ(readWholeInt(c.text, v), c.read) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

// A minus sign is refused, not wrapped round to a huge value. UINT64_MAX itself fits; one more is
// clamped to it.
TEST(ReadU64, ReadsTheWholeUnsignedRange) {
    struct Case {
        const char* text;
        bool read;
        u64 value;
    };
    const Case cases[] = {
        {"3000000000", true, 3000000000ULL},
        {"9000000000000000000", true, 9000000000000000000ULL},
        {"18446744073709551615", true, UINT64_MAX},
        {"18446744073709551616", true, UINT64_MAX},
        {"99999999999999999999999999", true, UINT64_MAX},
        {" +12 moves", true, 12},
        {"0", true, 0},
        {"2147483648x", true, 2147483648ULL},
        {"-5", false, 77},
        {"abc", false, 77},
        {"", false, 77},
        {"+", false, 77},
    };
    for (const Case& c : cases) {
        u64 v = 77;
        EXPECT_EQ(readU64(c.text, v), c.read) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

// The result is returned directly, so a caller can't tell a failed read from a real 0.
TEST(ReadLenient, TextWithoutANumberReadsAsZero) {
    EXPECT_EQ(readLenient(""), 0);
    EXPECT_EQ(readLenient("x12"), 0);
    EXPECT_EQ(readLenient(" 64"), 64);
    EXPECT_EQ(readLenient("-3"), -3);
    EXPECT_EQ(readLenient("4096MB"), 4096);
    EXPECT_EQ(readLenient("123456789012"), INT32_MAX);
}

TEST(ReadCount, NeedsADigitAfterTheBlanks) {
    // One variable runs through the whole test: the 5 must survive four refusals before the first
    // success replaces it.
    i32 v = 5;
    EXPECT_FALSE(readCount("", v));
    EXPECT_FALSE(readCount("abc", v));
    EXPECT_FALSE(readCount("-3", v));
    EXPECT_FALSE(readCount("+3", v));
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(readCount("  6", v));
    EXPECT_EQ(v, 6);
    EXPECT_TRUE(readCount("0", v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(readCount("3000000000", v));
    EXPECT_EQ(v, INT32_MAX);
}

TEST(ArgumentAt, NeverPointsPastTheLine) {
    const char* line = "sd";
    EXPECT_STREQ(argumentAt(line, 3), "");
    // Offset 3 would lie beyond the terminator at index 2, so the result stops on that terminator,
    // still inside the string.
    EXPECT_EQ(argumentAt(line, 3), line + 2);
    EXPECT_STREQ(argumentAt("sd 7", 3), "7");
    EXPECT_STREQ(argumentAt("sd ", 3), "");
    EXPECT_STREQ(argumentAt("", 9), "");
}

TEST(Saturate32, ClampsToTheInt32Range) {
    EXPECT_EQ(saturate32(0), 0);
    EXPECT_EQ(saturate32(-7), -7);
    // The cast comes before the multiplication, so the product is formed in 64 bits and only
    // saturate32 narrows it.
    EXPECT_EQ(saturate32(static_cast<i64>(INT32_MAX) * 1000), INT32_MAX);
    EXPECT_EQ(saturate32(static_cast<i64>(INT32_MIN) - 1), INT32_MIN);
}

}  // namespace
