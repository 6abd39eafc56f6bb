// The tablebase hits in the search's lines: UCI "tbhits" and the console's line
// of hits, written only for a search that probes the tables.
#include <gtest/gtest.h>

#include <string>

#include "frontend/front_fixture.h"
#include "frontend/report/console_report.h"
#include "frontend/report/uci_report.h"

namespace {

// Runs f with the output captured and returns what it printed, so one expression gives a report's
// whole text.
template <typename F>
std::string written(F f) {
    captureOutput();
    f();
    return capturedOutput();
}

// Fields not named here stay zero; no moves are set, so the expected UCI lines end in a bare pv.
SearchReport lineRecord(bool tablebases) {
    SearchReport r{};
    r.kind = ReportKind::Line;
    r.depth = 7;
    r.selDepth = 9;
    r.score = 9868;
    r.timeMs = 12;
    r.nodes = 3456;
    r.nps = 288000;
    r.hashfull = 4;
    r.tablebases = tablebases;
    r.tbHits = 321;
    return r;
}

TEST(TablebaseHits, UciLinesCarryThemAfterHashfull) {
    EXPECT_EQ(
        written([] { writeUciReport(lineRecord(true)); }),
        "info depth 7 seldepth 9 score cp 9868 time 12 nodes 3456 nps 288000 hashfull 4 tbhits 321 pv  \n");
    // tbHits is still 321 here: the tablebases flag decides whether the field appears, not the
    // count.
    EXPECT_EQ(written([] { writeUciReport(lineRecord(false)); }),
              "info depth 7 seldepth 9 score cp 9868 time 12 nodes 3456 nps 288000 hashfull 4 pv  \n");
    SearchReport progress = lineRecord(true);
    progress.kind = ReportKind::Progress;
    EXPECT_EQ(written([&] { writeUciReport(progress); }),
              "info time 12 nodes 3456 nps 288000 hashfull 4 tbhits 321\n");
    progress.tablebases = false;
    EXPECT_EQ(written([&] { writeUciReport(progress); }), "info time 12 nodes 3456 nps 288000 hashfull 4\n");
    // This kind ignores the record's depth 7, seldepth 9 and score 9868: in check it reports depth
    // 0 and mate 0, but keeps the counters.
    SearchReport none = lineRecord(true);
    none.kind = ReportKind::NoMoveLine;
    none.inCheck = true;
    EXPECT_EQ(written([&] { writeUciReport(none); }),
              "info depth 0 seldepth 0 score mate 0 time 12 nodes 3456 nps 288000 hashfull 4 tbhits 321\n");
}

TEST(TablebaseHits, TheConsoleSaysThemAfterTheSpeed) {
    SearchReport speed{};
    speed.kind = ReportKind::ConsoleSpeed;
    speed.timeMs = 500;
    speed.nodes = 2000000;
    speed.tablebases = true;
    speed.tbHits = 4321;
    // 2000000 nodes in 500 ms are 4000 nodes a millisecond, printed as 4000 Kn/s; nps stays zero
    // in this record, so the speed comes from nodes and time.
    EXPECT_EQ(written([&] { writeConsoleReport(speed); }),
              "   4000 Kn/s,  0.50 sec\n   4321 tablebase hits\n");
    // Too quick for a speed: the hits alone.
    speed.timeMs = 0;
    EXPECT_EQ(written([&] { writeConsoleReport(speed); }), "   4321 tablebase hits\n");
    speed.tablebases = false;
    EXPECT_EQ(written([&] { writeConsoleReport(speed); }), "");
}

}  // namespace
