/*
 * Plays small EPD suites through epdRun and checks the report: settings header, score of each
 * position, unreadable entries and closing totals. Positions with a single legal move or a mate in
 * one keep the scores independent of the search's judgement. The fixture starts the engine once
 * and limits searches by depth before each test; its run method writes the suite to a temporary
 * file, passes it to epdRun as an open stream and returns the captured stdout. Each position
 * counts up to 10 points and is resolved at 10.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/fen.h"
#include "eval/pawn_hash.h"
#include "frontend/book.h"
#include "frontend/engine.h"
#include "frontend/epd.h"
#include "frontend/file_read.h"
#include "frontend/protocol.h"
#include "frontend/search_settings.h"
#include "frontend/temp_file.h"
#include "search/tt.h"

namespace {

// Positions with one legal move: the king steps out of a rook check.
const std::string WHITE_KF2 = "k7/8/8/8/8/8/6PP/r5K1 w - - ";  // only g1f2
const std::string BLACK_KF7 = "R5k1/6pp/8/8/8/8/8/K7 b - - ";  // only g8f7
const std::string RULE = "------------------------------------------\n";

// A white rook mates on a8.
const std::string BACK_RANK = "6k1/5ppp/8/8/8/8/8/R5K1 w - - ";

// A suite line; an empty bm gives "bm ;", which names no move.
std::string suiteLine(const std::string& fen, const std::string& id, const std::string& c0,
                      const std::string& bm = "Kf2") {
    std::string line = fen + "bm " + bm + ";";
    if (!id.empty()) line += " id \"" + id + "\";";
    if (!c0.empty()) line += " c0 \"" + c0 + "\";";
    return line + "\n";
}

class EpdRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The engine needs its hash tables before it can search, and the closed book leaves the
        // choice of move to the search.
        engineInit();
        bookClose();
    }
    void SetUp() override {
        uciMode = false;
        searchSettings.noTimeLimit = 1;  // searches limited by depth alone, as after "sd"
        searchSettings.maxDepth = 2;
        searchSettings.fixedTime = 0;
    }
    void TearDown() override {
        searchSettings.noTimeLimit = 0;
        setPosition(START_FEN);
    }

    std::string run(const std::string& text, int seconds) {
        const std::string path = dir.write("suite.epd", text);
        std::FILE* file = std::fopen(path.c_str(), "r");
        // An ASSERT can't be used in a function that returns a value, so the failure is recorded
        // and the method leaves by hand before the null stream is used.
        EXPECT_NE(file, nullptr);
        if (file == nullptr) return "";
        std::fflush(stdout);
        testing::internal::CaptureStdout();
        epdRun(file, seconds);
        std::fflush(stdout);
        std::fclose(file);
        return testing::internal::GetCapturedStdout();
    }

    static std::string summary(const std::string& total, const std::string& resolved) {
        return "\n" + RULE + "total score: " + total + "\nresolved positions (with bm): " + resolved + "\n" +
               RULE + "\n";
    }
    static bool endsWith(const std::string& s, const std::string& tail) {
        // The size check comes first because the unsigned subtraction would wrap for a tail longer
        // than s.
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }

    TempDir dir;
};

TEST_F(EpdRun, SummaryOfTenPositions) {
    // The points are 10 + 10 + 5 and nothing for the other seven, out of 10 * 10. The refused
    // position and the one without a list still count in both totals. "half" earns 5 points but is
    // not resolved, which leaves 2 of 10.
    std::string suite =
        suiteLine(WHITE_KF2, "full", "Kf2=10") + suiteLine(BLACK_KF7, "black", "Kf7=10") +
        suiteLine(WHITE_KF2, "half", "Kf2=5, Kf1=10") + suiteLine(WHITE_KF2, "wrong", "Kf1=10") +
        suiteLine("8/8/8 w - - ", "broken", "Kf2=10") + suiteLine(WHITE_KF2, "no list", "", "");
    for (int i = 0; i < 4; ++i) suite += suiteLine(WHITE_KF2, "", "Kh1=10, Kh2=3");
    const std::string out = run(suite, 5);

    EXPECT_NE(out.find("\n" + RULE + "\"full\"\n" + RULE + WHITE_KF2 + "\n\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\"Kf2=10\" score = 10\n"), std::string::npos);
    EXPECT_NE(out.find("\"Kf7=10\" score = 10\n"), std::string::npos);
    EXPECT_NE(out.find("\"Kf2=5, Kf1=10\" score = 5\n"), std::string::npos);
    EXPECT_NE(out.find("\"Kf1=10\" score = 0\n"), std::string::npos);
    EXPECT_NE(out.find("position 5 - FEN error!\n\n"), std::string::npos);
    EXPECT_EQ(out.find("\"broken\""), std::string::npos);  // a refused position prints no header
    EXPECT_NE(out.find("error: position 6 - no results\n"), std::string::npos);
    EXPECT_TRUE(endsWith(out, summary("25/100 (25.0%)", "2/10 (20.0%)"))) << out;
    EXPECT_EQ(searchSettings.fixedTime, 0);
    // The budget is the time in milliseconds less 15: 5 * 1000 - 15 = 4985.
    EXPECT_EQ(searchSettings.timeBudgetMs, 4985);
}

TEST_F(EpdRun, TimeSelection) {
    const std::string one = suiteLine(WHITE_KF2, "", "Kf2=10");
    struct Case {
        int seconds;
        const char* message;
        int budget;
    };
    // Times from 1 to 9999 are taken as given; 0, 10000 and -3 fall outside and select 10 seconds,
    // hence 10 * 1000 - 15 = 9985.
    const Case cases[] = {
        {5, "\ntime selected - 5 seconds per position\n", 4985},
        {1, "\ntime selected - 1 seconds per position\n", 985},
        {9999, "\ntime selected - 9999 seconds per position\n", 9998985},
        {0, "\ndefault time selected - 10 seconds per position\n", 9985},
        {10000, "\ndefault time selected - 10 seconds per position\n", 9985},
        {-3, "\ndefault time selected - 10 seconds per position\n", 9985},
    };
    for (const Case& c : cases) {
        const std::string out = run(one, c.seconds);
        // Sizes and masks are read from the globals, so the expected header follows whatever size
        // the tables have at the time.
        const std::string head = std::string(c.message) + "hash - " + std::to_string(hashBytes / 1048576) +
                                 " MB " + std::to_string(static_cast<unsigned long long>(hashEntryMask)) +
                                 " entries\npawn hash - " + std::to_string(pawnHashBytes / 1048576) + " MB " +
                                 std::to_string(static_cast<unsigned long long>(pawnHashMask)) +
                                 " entries\n\n";
        EXPECT_EQ(out.substr(0, head.size()), head) << c.seconds;
        EXPECT_EQ(searchSettings.timeBudgetMs, c.budget) << c.seconds;
    }
}

TEST_F(EpdRun, NoPositionSolvedGivesZeroPercentResolved) {
    // Partial scores add up to 5 + 2 = 7 of 20, yet neither position reaches the 10 points that
    // count as resolved.
    const std::string out =
        run(suiteLine(WHITE_KF2, "", "Kf2=5") + suiteLine(BLACK_KF7, "", "Kf7=2, Kf8=10"), 1);
    EXPECT_TRUE(endsWith(out, summary("7/20 (35.0%)", "0/2 (0.0%)"))) << out;
}

TEST_F(EpdRun, TwoRunsReportTheirOwnTotals) {
    EXPECT_TRUE(
        endsWith(run(suiteLine(WHITE_KF2, "", "Kf2=10"), 1), summary("10/10 (100.0%)", "1/1 (100.0%)")));
    // Totals carried over from the run before would show 14/30 and 1/3 here.
    EXPECT_TRUE(endsWith(run(suiteLine(WHITE_KF2, "", "Kf2=4") + suiteLine(WHITE_KF2, "", "Kf1=4"), 1),
                         summary("4/20 (20.0%)", "0/2 (0.0%)")));
}

TEST_F(EpdRun, OddPercentagesHaveOneDecimal) {
    std::string suite;
    for (int i = 0; i < 3; ++i) suite += suiteLine(WHITE_KF2, "", i == 0 ? "Kf2=10" : "Kf2=1");
    EXPECT_TRUE(endsWith(run(suite, 1), summary("12/30 (40.0%)", "1/3 (33.3%)")));
    // The third line names no move and has no list, but its 10 possible points stay in the total:
    // 20 of 30.
    suite = suiteLine(WHITE_KF2, "", "Kf2=10") + suiteLine(WHITE_KF2, "", "Kf2=10") +
            suiteLine(WHITE_KF2, "", "", "");
    EXPECT_TRUE(endsWith(run(suite, 1), summary("20/30 (66.7%)", "2/3 (66.7%)")));
}

TEST_F(EpdRun, PositionWithoutAMoveScoresNothing) {
    // Black is mated: nothing is played, so the move of the position before can't count.
    const std::string out = run(
        suiteLine(WHITE_KF2, "", "Kf2=10") + suiteLine("k7/1Q6/1K6/8/8/8/8/8 b - - ", "mated", "Kf2=10"), 1);
    EXPECT_TRUE(endsWith(
        out, "\"Kf2=10\" score = 0\nunreadable entry: Kf2\n" + summary("10/20 (50.0%)", "1/2 (50.0%)")))
        << out;
}

TEST_F(EpdRun, BestAndAvoidedMovesWithoutAGradedList) {
    // Without a graded list a position earns all or nothing: bm gives 10 when the played move is
    // among those listed, am gives 10 when it is not. The sum is 10 + 10 + 0 + 0 + 10 + 10 + 0 =
    // 40 of 70, with 4 of 7 resolved.
    const std::string suite = BACK_RANK + "bm Ra8#; id \"mate\";\n" +      // 10
                              BACK_RANK + "bm Ra7 Ra8#;\n" +               // 10
                              BACK_RANK + "bm Rb1;\n" +                    // 0
                              BACK_RANK + "am Ra8#;\n" +                   // 0
                              BACK_RANK + "am Rb1 Kf1; id \"avoid\";\n" +  // 10
                              BACK_RANK + "bm Ra9 Qa8 Ra8;\n" +            // 10, two unreadable
                              WHITE_KF2 + "bm ;\n";                        // nothing to grade
    const std::string out = run(suite, 1);
    EXPECT_NE(out.find(RULE + "\"mate\"\n" + RULE + BACK_RANK + "\n\n"), std::string::npos) << out;
    EXPECT_NE(out.find("bm Ra8# score = 10\n"), std::string::npos) << out;
    EXPECT_NE(out.find("bm Ra7 Ra8# score = 10\n"), std::string::npos);
    EXPECT_NE(out.find("bm Rb1 score = 0\n"), std::string::npos);
    EXPECT_NE(out.find("am Ra8# score = 0\n"), std::string::npos);
    EXPECT_NE(out.find("am Rb1 Kf1 score = 10\n"), std::string::npos);
    // Ra9 lies off the board and there is no queen for Qa8; both are reported, and the readable
    // Ra8 still scores.
    EXPECT_NE(out.find("bm Ra9 Qa8 Ra8 score = 10\nunreadable entry: Ra9\nunreadable entry: Qa8\n"),
              std::string::npos);
    EXPECT_NE(out.find("error: position 7 - no results\n"), std::string::npos);
    EXPECT_TRUE(endsWith(out, summary("40/70 (57.1%)", "4/7 (57.1%)"))) << out;
}

TEST_F(EpdRun, CodesInsideQuotedStringsAreNoOperations) {
    // The rook mates on d8.
    const std::string rook = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - ";
    // Each id holds letters that are also an operation code: bm in "submarine", then all three
    // codes as words, then c0 alone. In the third line the graded list wins over the am operation,
    // and the am inside the list is an entry that names no move.
    const std::string suite = rook + "id \"26 submarine\"; bm Rd8#;\n" +           // 10
                              rook + "id \"c0 bm am\"; bm Rd8#;\n" +               // 10, no graded list
                              rook + "id \"c0\"; am Rd2; c0 \"Rd8=10, am=2\";\n";  // 10 from the list
    const std::string out = run(suite, 1);
    EXPECT_NE(out.find(RULE + "\"26 submarine\"\n" + RULE), std::string::npos) << out;
    EXPECT_NE(out.find(RULE + "\"c0 bm am\"\n" + RULE), std::string::npos) << out;
    const std::size_t first = out.find("\nbm Rd8# score = 10\n");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find("\nbm Rd8# score = 10\n", first + 1), std::string::npos) << out;
    EXPECT_NE(out.find("\"Rd8=10, am=2\" score = 10\nunreadable entry: am\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("no results"), std::string::npos) << out;
    EXPECT_TRUE(endsWith(out, summary("30/30 (100.0%)", "3/3 (100.0%)"))) << out;
}

TEST_F(EpdRun, UnreadableEntriesAreListedOnce) {
    const std::string out = run(suiteLine(WHITE_KF2, "", "Kf1=5, Kf2=10, Kf1=3, Kxf2=1, e4=2"), 1);
    EXPECT_NE(out.find("\"Kf1=5, Kf2=10, Kf1=3, Kxf2=1, e4=2\" score = 10\n"
                       "unreadable entry: Kf1\nunreadable entry: Kxf2\nunreadable entry: e4\n"),
              std::string::npos)
        << out;
    EXPECT_TRUE(endsWith(out, summary("10/10 (100.0%)", "1/1 (100.0%)"))) << out;
}

TEST_F(EpdRun, EmptySuitePrintsZeroTotals) {
    // An empty suite has a maximum of 0, so the percentages need a value that does not come from
    // dividing by it; 0.0 is printed.
    EXPECT_TRUE(endsWith(run("", 1), summary("0/0 (0.0%)", "0/0 (0.0%)")));
}

TEST_F(EpdRun, LineWithoutBestMoveEndsTheRun) {
    // Set beforehand so that the last check can't pass on a value that was 0 all along.
    searchSettings.fixedTime = 1;
    // The blank middle line has neither bm nor am, and it ends the run: the third line is not
    // reached and no summary is printed.
    const std::string out =
        run(suiteLine(WHITE_KF2, "first", "Kf2=10") + "\n" + suiteLine(WHITE_KF2, "third", ""), 1);
    EXPECT_NE(out.find("\"Kf2=10\" score = 10\n"), std::string::npos);
    EXPECT_TRUE(endsWith(out, "error: epd different format\n\n")) << out;
    EXPECT_EQ(out.find("\"third\""), std::string::npos);
    EXPECT_EQ(out.find("total score"), std::string::npos);
    EXPECT_EQ(searchSettings.fixedTime, 0);  // the run's fixed time does not outlive it
}

TEST_F(EpdRun, LineOverTheBoundEndsTheRunAsALineOfAnotherFormat) {
    // The "bm" at the start of the long line is not taken from a part of it.
    const std::string over = suiteLine(WHITE_KF2, "long", std::string(MAX_TEXT_LINE, 'x'));
    ASSERT_GT(over.size() - 1, MAX_TEXT_LINE);
    const std::string out =
        run(suiteLine(WHITE_KF2, "first", "Kf2=10") + over + suiteLine(WHITE_KF2, "after", ""), 1);
    EXPECT_NE(out.find("\"Kf2=10\" score = 10\n"), std::string::npos);
    EXPECT_TRUE(endsWith(out, "error: epd different format\n\n")) << out.substr(0, 2000);
    EXPECT_EQ(out.find("\"long\""), std::string::npos);
    EXPECT_EQ(out.find("\"after\""), std::string::npos);
    EXPECT_EQ(searchSettings.fixedTime, 0);
}

TEST_F(EpdRun, LineAtTheBoundIsRead) {
    const std::string line = suiteLine(WHITE_KF2, "at the bound", "Kf2=10");
    // line.size() counts the line feed, so size - 1 characters plus MAX_TEXT_LINE + 1 - size
    // blanks make exactly MAX_TEXT_LINE before the new line feed.
    const std::string padded =
        line.substr(0, line.size() - 1) + std::string(MAX_TEXT_LINE + 1 - line.size(), ' ') + "\n";
    ASSERT_EQ(padded.size() - 1, MAX_TEXT_LINE);
    const std::string out = run(padded, 1);
    EXPECT_NE(out.find("\"at the bound\"\n"), std::string::npos);
    EXPECT_NE(out.find("\"Kf2=10\" score = 10\n"), std::string::npos);
    EXPECT_NE(out.find("total score: 10/10 (100.0%)"), std::string::npos);
}

TEST_F(EpdRun, EndlessDeviceEndsTheRunAtOnce) {
    std::FILE* file = openTextFile("/dev/zero");
    ASSERT_NE(file, nullptr);
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    epdRun(file, 1);
    std::fflush(stdout);
    std::fclose(file);
    const std::string out = testing::internal::GetCapturedStdout();
    // The error follows the settings header directly, so no position was reported from the endless
    // stream of zero bytes.
    EXPECT_TRUE(endsWith(out, " entries\n\nerror: epd different format\n\n")) << out;
}

TEST_F(EpdRun, LongLinesAndMarkersWithoutQuotes) {
    const std::string name(400, 'n');
    std::string suite = WHITE_KF2 + "bm Kf2; id \"" + name + "\"; c0 \"Kf1=3, Kf2=10\";\n";
    // "id" and "c0" with no double quote after them: the name and the list are empty.
    suite += WHITE_KF2 + "bm Kf2; id none; c0 none\n";
    // A list closed by the end of the line instead of ";", after CR LF.
    suite += WHITE_KF2 + "bm Kf2; c0 \"Kf2=7\"\r\n";
    const std::string out = run(suite, 1);
    EXPECT_NE(out.find(RULE + "\"" + name + "\"\n" + RULE), std::string::npos);
    EXPECT_NE(out.find("\"Kf1=3, Kf2=10\" score = 10\n"), std::string::npos);
    EXPECT_NE(out.find("\n" + RULE + "\n" + RULE + WHITE_KF2 + "\n\n"), std::string::npos);
    EXPECT_NE(out.find("\n score = 0\n"), std::string::npos);
    EXPECT_NE(out.find("\"Kf2=7\" score = 7\n"), std::string::npos);
    // The scores are 10 + 0 + 7 = 17 of 30; the list closed by the line end is read in full, but
    // its 7 points don't resolve the position.
    EXPECT_TRUE(endsWith(out, summary("17/30 (56.7%)", "1/3 (33.3%)"))) << out;
}

}  // namespace
