#include <sys/select.h>

#include <cstdio>
#include <string>
#include <thread>

#include "frontend/input/line_input.h"
#include "search/checkpoint.h"
#include "search/clock/clock.h"
#include "search/limits.h"
#include "search/search_setup.h"
#include "search/think.h"

namespace {

using SearchInput = SearchTest;

TEST_F(SearchInput, PollChecksTimeOnlyWithALimit) {
    activeLimits.timeBudgetMs = 10;
    searchStartMs = nowMs() - 100;
    activeLimits.noTimeLimit = true;
    searchCheckpoint();
    EXPECT_FALSE(ss.stop);
    activeLimits.noTimeLimit = false;
    searchCheckpoint();
    EXPECT_TRUE(ss.stop);
}

TEST_F(SearchInput, UciIsReadyAndStop) {
    activeLimits.uci = true;
    sendInput("isready\n");
    EXPECT_EQ(captureOutput([] { searchCheckpoint(); }), "readyok\n");
    EXPECT_FALSE(ss.stop);
    sendInput("position startpos\n");
    EXPECT_EQ(captureOutput([] { searchCheckpoint(); }), "") << "other lines are dropped";
    EXPECT_FALSE(ss.stop);
    sendInput("stop\n");
    searchCheckpoint();
    EXPECT_TRUE(ss.stop);
}

TEST_F(SearchInput, PonderhitWithTimerReset) {
    activeLimits.uci = true;
    activeLimits.ponder = true;
    activeLimits.noTimeLimit = true;
    activeLimits.resetTimerOnPonderhit = true;
    activeLimits.timeBudgetMs = 1000;
    searchStartMs = nowMs() - 5000;  // pondered longer than the budget
    ss.nodes = 8192;
    sendInput("ponderhit\n");
    searchCheckpoint();
    EXPECT_FALSE(activeLimits.noTimeLimit);
    EXPECT_EQ(ss.nodes, 0u);
    EXPECT_LT(elapsedMs(searchStartMs), 100);
    EXPECT_FALSE(ss.stop);
}

TEST_F(SearchInput, PonderhitWithoutTimerResetStopsALongPonder) {
    activeLimits.uci = true;
    activeLimits.ponder = true;
    activeLimits.noTimeLimit = true;
    activeLimits.timeBudgetMs = 1000;
    const i32 start = nowMs() - 5000;
    searchStartMs = start;
    ss.nodes = 8192;
    sendInput("ponderhit\n");
    searchCheckpoint();
    EXPECT_FALSE(activeLimits.noTimeLimit);
    EXPECT_EQ(ss.nodes, 8192u);
    EXPECT_EQ(searchStartMs, start);
    EXPECT_TRUE(ss.stop) << "the budget had passed during the ponder";
}

// "ponderhit" belongs to a ponder search; in any other (a "go infinite") it is
// dropped like an unknown line, and a search that waits for "stop" goes on waiting.
TEST_F(SearchInput, PonderhitOutsideAPonderSearchChangesNothing) {
    activeLimits.uci = true;
    activeLimits.noTimeLimit = true;
    activeLimits.waitForStop = true;
    // With the timer reset on, a ponderhit taken would restart the clock and the nodes.
    activeLimits.resetTimerOnPonderhit = true;
    searchStartMs = nowMs() - 5000;
    const i32 start = searchStartMs;
    ss.nodes = 8192;
    sendInput("ponderhit\n");
    searchCheckpoint();
    EXPECT_TRUE(activeLimits.noTimeLimit);
    EXPECT_EQ(searchStartMs, start);
    EXPECT_EQ(ss.nodes, 8192u);
    EXPECT_FALSE(ss.stop);
    sendInput("ponderhit\nisready\nponderhit\nstop\n");
    EXPECT_EQ(captureOutput([] { waitForStop(); }), "readyok\n");
    EXPECT_TRUE(ss.stop) << "only the stop ended the wait";
    EXPECT_TRUE(activeLimits.noTimeLimit);
}

// A second "ponderhit" finds a search already on the clock: with the timer reset on,
// it must not restart the clock or the node count.
TEST_F(SearchInput, ASecondPonderhitChangesNothing) {
    activeLimits.uci = true;
    activeLimits.noTimeLimit = true;
    activeLimits.resetTimerOnPonderhit = true;
    activeLimits.timeBudgetMs = 100000;
    activeLimits.ponder = true;
    sendInput("ponderhit\n");
    searchCheckpoint();
    EXPECT_FALSE(activeLimits.noTimeLimit);
    const i32 start = nowMs() - 3000;
    searchStartMs = start;
    ss.nodes = 8192;
    sendInput("ponderhit\n");
    searchCheckpoint();
    EXPECT_EQ(searchStartMs, start);
    EXPECT_EQ(ss.nodes, 8192u);
}

// The console stops on "stop" or "?" (a carriage return allowed) and drops
// every other line, one line per checkpoint.
TEST_F(SearchInput, ConsoleStopsOnStopOrQuestionMarkAndDropsTheRest) {
    struct Case {
        const char* line;
        bool stops;
    };
    const Case cases[] = {{"quit\n", false},  // would end the program in UCI mode
                          {"hello\n", false},   {"stopp\n", false}, {" stop\n", false}, {"??\n", false},
                          {"isready\n", false}, {"stop\n", true},   {"?\n", true},      {"stop\r\n", true}};
    for (const Case& c : cases) {
        ss.stop = false;
        stopCommanded = false;
        sendInput(c.line);
        searchCheckpoint();
        EXPECT_EQ(ss.stop, c.stops) << c.line;
        EXPECT_EQ(stopCommanded, c.stops) << c.line;
    }
    // A stop after a dropped line takes the next checkpoint.
    ss.stop = false;
    sendInput("hello\nstop\n");
    searchCheckpoint();
    EXPECT_FALSE(ss.stop);
    searchCheckpoint();
    EXPECT_TRUE(ss.stop);
}

TEST_F(SearchInput, BenchDoesNotReadInput) {
    activeLimits.uci = true;
    sendInput("stop\n");
    checkpointsOff = true;
    searchCheckpoint();
    checkpointsOff = false;
    EXPECT_FALSE(ss.stop);
    searchCheckpoint();
    EXPECT_TRUE(ss.stop) << "the line was still waiting";
}

TEST_F(SearchInput, StoppedSearchLeavesLaterLinesWaiting) {
    activeLimits.uci = true;
    sendInput("stop\nposition startpos moves e2e4\ngo depth 1\n");
    searchCheckpoint();
    ASSERT_TRUE(ss.stop);
    // A search still unwinding (quiescence goes on polling) must not eat the
    // position and go that follow the stop.
    searchCheckpoint();
    searchCheckpoint();
    std::string line;
    ASSERT_EQ(takeWaitingLine(lineInput, line), LineRead::Line) << "the lines after stop were lost";
    EXPECT_EQ(line, "position startpos moves e2e4\n");
    ASSERT_EQ(takeWaitingLine(lineInput, line), LineRead::Line);
    EXPECT_EQ(line, "go depth 1\n");
}

TEST_F(SearchInput, UciPollReadsEveryWaitingLineUpToStop) {
    activeLimits.uci = true;
    std::string flood;
    for (int i = 0; i < 500; ++i) flood += i % 2 ? "isready\n" : "  \tisready \n";
    sendInput((flood + "debug on\nstop\nisready\nposition startpos\n").c_str());
    std::string expected;
    for (int i = 0; i < 500; ++i) expected += "readyok\n";
    EXPECT_EQ(captureOutput([] { searchCheckpoint(); }), expected) << "one poll answers them all";
    EXPECT_TRUE(ss.stop);
    std::string line;
    ASSERT_EQ(takeWaitingLine(lineInput, line), LineRead::Line);
    EXPECT_EQ(line, "isready\n") << "nothing after the stop was taken";
}

TEST_F(SearchInput, UciPollReadsNoMoreOnceTheTimeIsUp) {
    activeLimits.uci = true;
    activeLimits.noTimeLimit = false;
    activeLimits.timeBudgetMs = 10;
    searchStartMs = nowMs() - 100;
    sendInput("isready\nposition startpos moves e2e4\ngo wtime 0 btime 0\n");
    EXPECT_EQ(captureOutput([] { searchCheckpoint(); }), "readyok\n");
    EXPECT_TRUE(ss.stop);
    std::string line;
    ASSERT_EQ(takeWaitingLine(lineInput, line), LineRead::Line);
    EXPECT_EQ(line, "position startpos moves e2e4\n") << "the next position stays for the loop";
}

TEST_F(SearchInput, UciPollActsOnPonderhitAndReadsOn) {
    activeLimits.uci = true;
    activeLimits.ponder = true;
    activeLimits.noTimeLimit = true;
    activeLimits.timeBudgetMs = 100000;
    searchStartMs = nowMs();
    sendInput("isready\n ponderhit\nisready\n");
    EXPECT_EQ(captureOutput([] { searchCheckpoint(); }), "readyok\nreadyok\n");
    EXPECT_FALSE(activeLimits.noTimeLimit);
    EXPECT_FALSE(ss.stop);
    // Half a line waits for the rest, and is not taken for a command before it.
    sendInput("isre");
    EXPECT_EQ(captureOutput([] { searchCheckpoint(); }), "");
    sendInput("ady\n\tstop\n");
    EXPECT_EQ(captureOutput([] { searchCheckpoint(); }), "readyok\n");
    EXPECT_TRUE(ss.stop);
}

TEST_F(SearchInput, UciPollDropsAnOverlongLineWhole) {
    activeLimits.uci = true;
    // "stop" at the end of an over-long line is no command.
    std::string line(INPUT_LINE_LIMIT + 10, 'x');
    line += " stop\nisready\n";
    std::thread writer([this, &line] { sendInput(line.c_str()); });
    std::string out;
    const i32 start = nowMs();
    while (out.empty() && elapsedMs(start) < 10000) out += captureOutput([] { searchCheckpoint(); });
    writer.join();
    EXPECT_EQ(out, "readyok\n");
    EXPECT_FALSE(ss.stop);
}

TEST_F(SearchInput, UciQuitEndsTheProgram) {
    activeLimits.uci = true;
    sendInput("quit\n");
    EXPECT_EXIT(searchCheckpoint(), testing::ExitedWithCode(0), "");
}

TEST_F(SearchInput, UciEndOfInputIsQuit) {
    activeLimits.uci = true;
    close(inputWriter);
    inputWriter = -1;
    EXPECT_EXIT(searchCheckpoint(), testing::ExitedWithCode(0), "");
}

TEST_F(SearchInput, FinishedInfiniteSearchWaitsForStop) {
    activeLimits.uci = true;
    activeLimits.noTimeLimit = true;
    activeLimits.waitForStop = true;
    sendInput("isready\nposition startpos\nstop\nisready\n");
    EXPECT_EQ(captureOutput([] { waitForStop(); }), "readyok\n");
    EXPECT_TRUE(ss.stop);
    EXPECT_TRUE(stopCommanded);
    // What a new search clears.
    ss.stop = false;
    stopCommanded = false;
    activeLimits.waitForStop = false;
    EXPECT_EQ(captureOutput([] { waitForStop(); }), "") << "returns at once when not waiting";
    // the second "isready" is still there
    activeLimits.waitForStop = true;
    activeLimits.ponder = true;
    sendInput("ponderhit\n");
    EXPECT_EQ(captureOutput([] { waitForStop(); }), "readyok\n");
    EXPECT_FALSE(activeLimits.noTimeLimit);
}

// A ponder or infinite search that its node limit (or the strength budget) stopped
// has raised its stop flag itself: it still holds its move until "stop" or
// "ponderhit" is read.
TEST_F(SearchInput, SearchStoppedByItsLimitStillWaitsForStop) {
    activeLimits.uci = true;
    activeLimits.noTimeLimit = true;
    activeLimits.waitForStop = true;
    stopCommanded = false;
    for (const char* end : {"stop\n", "ponderhit\n"}) {
        ss.stop = true;  // raised by the node limit
        activeLimits.ponder = true;
        activeLimits.noTimeLimit = true;
        sendInput((std::string("isready\nisready\n") + end + "isready\n").c_str());
        EXPECT_EQ(captureOutput([] { waitForStop(); }), "readyok\nreadyok\n") << end;
        std::string line;
        ASSERT_EQ(takeWaitingLine(lineInput, line), LineRead::Line) << end;
        EXPECT_EQ(line, "isready\n") << "the line after the end of the wait stays unread";
        stopCommanded = false;
    }
}

TEST_F(SearchInput, NoWaitingOutsidePonderAndInfinite) {
    activeLimits.uci = true;
    sendInput("stop\n");
    activeLimits.noTimeLimit = true;  // "go depth"
    waitForStop();
    activeLimits.waitForStop = true;
    activeLimits.noTimeLimit = false;  // after a ponderhit
    waitForStop();
    activeLimits.uci = false;
    activeLimits.noTimeLimit = true;
    waitForStop();
    EXPECT_FALSE(ss.stop) << "no line was read";
}

TEST_F(SearchInput, FinishedPonderSearchHoldsItsBestMove) {
    load("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    limits.uci = true;
    limits.ponder = true;
    limits.noTimeLimit = true;
    limits.waitForStop = true;
    limits.maxDepth = 3;
    sendInput("isready\nponderhit\n");
    const std::string out = captureOutput([&] { think(limits); });
    const std::size_t ready = out.find("readyok\n");
    ASSERT_NE(ready, std::string::npos) << out;
    // The closing line comes with the move, after the wait.
    EXPECT_TRUE(matchPattern(
        out.substr(ready),
        "readyok\ninfo depth 3 seldepth # score mate 1 time # nodes # nps # hashfull # pv d1d8  \n"
        "bestmove d1d8 \n"))
        << out;
    // The ponderhit put the running search on the clock; the limits it was
    // handed are as they were.
    EXPECT_FALSE(activeLimits.ponder);
    EXPECT_FALSE(activeLimits.noTimeLimit);
    EXPECT_TRUE(limits.ponder);
    EXPECT_TRUE(limits.noTimeLimit);
}

TEST_F(SearchInput, InfiniteUciSearchEndsOnStop) {
    load("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    limits.uci = true;
    limits.noTimeLimit = true;
    limits.maxDepth = 0;
    sendInput("isready\nstop\n");
    const std::string out = captureOutput([&] { think(limits); });
    const std::size_t ready = out.find("readyok\n");
    const std::size_t best = out.find("bestmove ");
    EXPECT_NE(ready, std::string::npos);
    EXPECT_NE(best, std::string::npos);
    EXPECT_LT(ready, best);
    EXPECT_TRUE(ss.stop);
}

}  // namespace
