// The arguments of "analyse": the limits they give, and the message for those
// not understood.
#include "frontend/analysis/analyse_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits at whitespace alone, with no quoting, so a file name in a case cannot hold a space. An
// empty line gives no words at all, which is how the case without a file name is made.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST(AnalyseOptions, TheLimitsGivenAndTheDefaults) {
    struct Case {
        const char* line;
        AnalysisLimits limits;
        const char* output;
    };
    // The limits stand in the order movetime, depth, threads, blunder depth. The default time
    // applies only when no other limit replaces it: "--depth 6" leaves the time at 0. A blunder
    // depth does not replace the time, so "--movetime 300 --blunder-depth 12" keeps both. 63 is
    // the highest depth taken.
    const Case cases[] = {
        {"g.pgn", {ANALYSE_DEFAULT_MOVETIME_MS, 0, 1, 0}, ""},
        {"g.pgn --depth 6", {0, 6, 1, 0}, ""},
        {"--movetime 200 g.pgn --threads 4 -o out.pgn", {200, 0, 4, 0}, "out.pgn"},
        {"g.pgn --movetime 300 --blunder-depth 12", {300, 0, 1, 12}, ""},
        {"g.pgn --depth 5 --blunder-depth 63", {0, 5, 1, 63}, ""},
    };
    for (const Case& c : cases) {
        AnalyseRequest r;
        std::string error;
        // The message is streamed so that a refused line shows its reason; the fields are compared
        // only after a successful read.
        ASSERT_TRUE(readAnalyseArguments(words(c.line), r, error)) << c.line << ": " << error;
        EXPECT_EQ(r.input, "g.pgn") << c.line;
        EXPECT_EQ(r.output, c.output) << c.line;
        EXPECT_EQ(r.limits.movetimeMs, c.limits.movetimeMs) << c.line;
        EXPECT_EQ(r.limits.depth, c.limits.depth) << c.line;
        EXPECT_EQ(r.limits.threads, c.limits.threads) << c.line;
        EXPECT_EQ(r.limits.blunderDepth, c.limits.blunderDepth) << c.line;
    }
}

TEST(AnalyseOptions, ArgumentsNotUnderstoodGetAMessage) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The numeric cases sit just outside the ranges: 0 and 64 for 1 to 63, 257 for 1 to 256.
    const Case cases[] = {
        {"", "no PGN file named"},
        {"g.pgn --blunder-depth", "--blunder-depth needs a value"},
        {"g.pgn --blunder-depth 0", "--blunder-depth takes plies, 1 to 63"},
        {"g.pgn --blunder-depth 64", "--blunder-depth takes plies, 1 to 63"},
        {"g.pgn --blunder-depth x", "--blunder-depth takes plies, 1 to 63"},
        {"g.pgn --depth 0", "--depth takes plies, 1 to 63"},
        {"g.pgn --threads 257", "--threads takes 1 to 256"},
        {"g.pgn h.pgn", "one PGN file at a time"},
        {"g.pgn --fast", "unknown option --fast"},
    };
    for (const Case& c : cases) {
        AnalyseRequest r;
        std::string error;
        EXPECT_FALSE(readAnalyseArguments(words(c.line), r, error)) << c.line;
        EXPECT_EQ(error, c.error) << c.line;
    }
}

}  // namespace
