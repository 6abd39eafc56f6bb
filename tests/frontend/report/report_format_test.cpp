/*
 * Compares the text of formatPawns, which turns hundredths of a pawn into pawns, with snprintf
 * output and, at the int32 limits, with fixed strings.
 */
#include "frontend/report/report_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

namespace {

TEST(FormatPawns, WritesWhatPercentTwoFWritesForTheFloat) {
    char ours[PAWNS_TEXT_SIZE];
    char reference[32];
    for (int v = -40000; v <= 40000; ++v) {
        formatPawns(v, ours);
        std::snprintf(reference, sizeof reference, "%.2f", static_cast<float>(v) * 0.01f);
        // A zero never carries a minus sign; everything else as the float prints.
        ASSERT_STREQ(ours, reference) << v;
    }
}

// A float can't hold each hundredth at this size, so the texts are spelled out.
TEST(FormatPawns, ExtremeValues) {
    char text[PAWNS_TEXT_SIZE];
    formatPawns(INT32_MIN, text);
    EXPECT_STREQ(text, "-21474836.48");
    formatPawns(INT32_MAX, text);
    EXPECT_STREQ(text, "21474836.47");
    formatPawns(-5, text);
    EXPECT_STREQ(text, "-0.05");
}

}  // namespace
