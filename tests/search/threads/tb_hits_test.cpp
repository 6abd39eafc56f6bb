// The tablebase hits of a search on several threads: the main thread's and
// every helper's, as each last told.
#include <gtest/gtest.h>

#include "search/search_state.h"
#include "search/threads/thread_reports.h"

namespace {

TEST(TbHitsThreads, CountEveryThread) {
    searchStateReset(ss);
    threadReportsOpen(3, false);
    ss.tbHits = 5;
    helperReportTbHits(0, 10);
    helperReportTbHits(2, 100);
    EXPECT_EQ(searchTbHits(), 115u);
    // A helper tells again as it goes: its latest count counts.
    helperReportTbHits(0, 12);
    EXPECT_EQ(searchTbHits(), 117u);
    // A new search without helpers: only the main thread's.
    threadReportsOpen(0, false);
    EXPECT_EQ(searchTbHits(), 5u);
    ss.tbHits = 0;
}

}  // namespace
