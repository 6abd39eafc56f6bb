/*
 * Keeps the thread count asked for apart from the count the system grants: setThreadCount stores
 * the clamped wish and resizes the helpers at once, and searchThreads tries again whenever helpers
 * are missing.
 */
#include "frontend/thread_count.h"

#include <algorithm>
#include <cstdio>

#include "frontend/protocol.h"
#include "search/threads/helper_threads.h"

int threadCount = THREADS_MIN;

namespace {

// The thread count last said to fall short (0: none said for this setting).
int shortfallSaid = 0;

void sayShortfall(int has) {
    if (has == shortfallSaid) return;
    shortfallSaid = has;
    const int missing = threadCount - has;
    if (uciMode)
        std::printf("info string can't start %d of the %d threads, searching on %d\n", missing, threadCount,
                    has);
    else
        std::printf("can't start %d of the %d threads, searching on %d\n\n", missing, threadCount, has);
}

}  // namespace

int searchThreads() {
    const int helpers = threadCount - 1;
    if (helperThreadsAvailable() != helpers) {
        // The calling thread counts as one: 4 threads want 3 helpers, and if 1 is made, has is 2.
        const int has = 1 + helperThreadsResize(helpers);
        if (has < threadCount) {
            sayShortfall(has);
            return has;
        }
    }
    shortfallSaid = 0;
    return threadCount;
}

void setThreadCount(int threads) {
    threadCount = std::clamp(threads, THREADS_MIN, THREADS_MAX);
    // Forgotten so that a new setting falling to the same count is reported again.
    shortfallSaid = 0;
    searchThreads();
}
