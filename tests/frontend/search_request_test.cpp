#include "frontend/search_request.h"

#include <gtest/gtest.h>

#include "frontend/console.h"
#include "frontend/engine_options.h"
#include "frontend/front_fixture.h"
#include "frontend/protocol.h"
#include "frontend/search_settings.h"
#include "frontend/thread_count.h"
#include "frontend/uci_option.h"

namespace {

class SearchRequest : public FrontEndTest {
protected:
    void TearDown() override {
        setThreadCount(THREADS_MIN);
        FrontEndTest::TearDown();
    }
    static void command(const char* line) {
        captureOutput();
        EXPECT_TRUE(consoleCommand(line)) << line;
        EXPECT_EQ(capturedOutput(), "") << line;
    }
    static void option(const char* args) {
        captureOutput();
        uciSetOption(args);
        EXPECT_EQ(capturedOutput(), "") << args;
    }
};

// At start-up: a console search with the start time settings, one thread, one
// line, full strength, the book when one is open, and none of the fields that
// only a UCI "go" sets.
TEST_F(SearchRequest, StartValues) {
    const SearchLimits limits = searchRequest();
    EXPECT_FALSE(limits.uci);
    EXPECT_EQ(limits.engineSide, 0);
    EXPECT_EQ(limits.maxDepth, 0);
    EXPECT_FALSE(limits.noTimeLimit);
    EXPECT_EQ(limits.timeBudgetMs, 50000);
    EXPECT_EQ(limits.timeTargetMs, 30000);
    EXPECT_FALSE(limits.fixedTime);
    EXPECT_EQ(limits.bookAllowed, options.bookEnabled != 0);
    EXPECT_FALSE(limits.resetTimerOnPonderhit);
    EXPECT_EQ(limits.multiPv, 1);
    EXPECT_FALSE(limits.limitStrength);
    EXPECT_EQ(limits.uciElo, UCI_ELO_MAX);
    EXPECT_EQ(limits.threads, 1);
    EXPECT_EQ(limits.pollNodes, NODES_PER_POLL);
    EXPECT_FALSE(limits.ponder);
    EXPECT_FALSE(limits.waitForStop);
    EXPECT_EQ(limits.nodes, 0u);
    EXPECT_EQ(limits.mateMoves, 0);
    EXPECT_EQ(limits.rootMoveCount, 0);
}

// What the console commands and the options set reaches the next search, and
// only the next: the limits are a copy.
TEST_F(SearchRequest, CarriesTheSettingsAndOptions) {
    command("sd 6");
    command("st 3");
    command("threads 5");
    option("name MultiPV value 3");
    option("name UCI_LimitStrength value true");
    option("name UCI_Elo value 1500");
    option("name Reset Timer On Ponderhit value true");
    option("name OwnBook value false");
    searchSettings.engineSide = 1;
    uciMode = true;
    const SearchLimits limits = searchRequest();
    EXPECT_TRUE(limits.uci);
    EXPECT_EQ(limits.engineSide, 1);
    EXPECT_EQ(limits.maxDepth, 6);
    EXPECT_FALSE(limits.noTimeLimit) << "st puts the search back on the clock";
    EXPECT_EQ(limits.timeBudgetMs, 3000);
    EXPECT_TRUE(limits.fixedTime);
    EXPECT_EQ(limits.threads, 5);
    EXPECT_EQ(limits.multiPv, 3);
    EXPECT_TRUE(limits.limitStrength);
    EXPECT_EQ(limits.uciElo, 1500);
    EXPECT_TRUE(limits.resetTimerOnPonderhit);
    EXPECT_FALSE(limits.bookAllowed);

    command("sd 2");
    EXPECT_EQ(limits.maxDepth, 6);
    EXPECT_EQ(searchRequest().maxDepth, 2);
    EXPECT_TRUE(searchRequest().noTimeLimit);
}

}  // namespace
