#include "search/threads/helper_threads.h"

#include <thread>

#include "board/page_release.h"
#include "board/position.h"
#include "eval/eval_cache.h"
#include "search/root.h"
#include "search/search_host.h"
#include "search/search_state.h"
#include "search/tablebase/search_probe.h"
#include "search/threads/node_pool.h"
#include "search/threads/thread_pool.h"
#include "search/threads/thread_reports.h"

namespace {

// The helpers of the running search: they are the pool's first workers.
int helpersRunning = 0;
// What every helper of the running search copies; nobody writes it while they run.
Position helpersRoot;
int helpersDepthLimit = 0;
int helpersWindow = 0;

// Which depths a helper leaves out: helper h searches depth d unless
// (d + SKIP_PHASE[h]) / SKIP_SIZE[h] is odd, so that the helpers spread over the
// depths next to the main thread's instead of all searching the same one. The last
// iteration is never left out.
constexpr int SKIP_PATTERNS = 20;
constexpr int SKIP_SIZE[SKIP_PATTERNS] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
constexpr int SKIP_PHASE[SKIP_PATTERNS] = {0, 1, 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 6, 7};

bool depthSkipped(int id, int plies, int depthLimit) {
    if (plies == depthLimit) return false;
    const int k = id % SKIP_PATTERNS;
    return (plies + SKIP_PHASE[k]) / SKIP_SIZE[k] % 2 != 0;
}

// Iterative deepening of one helper, over the depths its pattern leaves it.
void helperSearch(int id, int depthLimit, int window) {
    searchStateReset(ss);
    tablebaseSearchStart(ss);
    ss.helper = true;
    ss.outputOff = true;
    ss.helperIndex = id;
    pos = helpersRoot;
    // Under a shared node limit a helper starts once the main thread's first
    // iteration is done, and draws its nodes from its first on.
    if (nodePoolOn()) {
        while (!nodePoolArmed() && !helpersAskedToStop()) std::this_thread::yield();
        ss.nodeStopAt = 0;
    }
    int alpha = -INFINITE_SCORE;
    int beta = INFINITE_SCORE;
    for (int plies = 1; plies <= depthLimit && !ss.stop; ++plies) {
        if (depthSkipped(id, plies, depthLimit)) continue;
        ss.selDepth = 0;
        int score = rootSearch(alpha, beta, plies * ONE_PLY);
        if (ss.stop) break;
        if (score <= alpha || score >= beta) {
            score = rootSearch(-INFINITE_SCORE, INFINITE_SCORE, plies * ONE_PLY);
            if (ss.stop) break;
        }
        if (ss.rootMovesSearched > 0 && ss.pvLength[0] > 0) helperReportIteration(id, plies, score);
        if (plies == depthLimit) helperReportLastIteration();
        alpha = score - window > -INFINITE_SCORE ? score - window : -INFINITE_SCORE;
        beta = score + window < INFINITE_SCORE ? score + window : INFINITE_SCORE;
    }
    helperReportNodes(id, ss.nodes);
    helperReportTbHits(id, ss.tbHits);
}

void helperJob(int id) { helperSearch(id, helpersDepthLimit, helpersWindow); }

// A worker that ends (the pool shrinks) gives its records' memory back: the C
// library keeps the stacks of ended threads, thread-local records with them, for
// the threads it starts later.
void releaseHelperRecords() {
    releasePages(&evalCache, sizeof evalCache);
    releasePages(&ss, sizeof ss);
    releasePages(&pos, sizeof pos);
}

}  // namespace

int helperThreadsResize(int count) {
    poolSetExitHook(releaseHelperRecords);
    return poolResize(count);
}

int helperThreadsAvailable() { return poolSize(); }

int helpersStart(int count, int depthLimit, int window, bool mayLead, bool nodeLimited) {
    count = count < poolSize() ? (count > 0 ? count : 0) : poolSize();
    threadReportsOpen(count, mayLead);
    nodePoolStart(count > 0 && nodeLimited, count + 1);
    helpersRunning = count;
    if (count == 0) return 0;
    helpersRoot = pos;
    helpersDepthLimit = depthLimit;
    helpersWindow = window;
    poolRun(helperJob, count);
    return count;
}

void helpersAskToStop() {
    if (helpersRunning == 0 || nodePoolSpent()) return;
    helpersAskStop();
    // Each helper looks at the request at its next node.
    searchAttention.store(true, std::memory_order_relaxed);
}

void helpersStop() {
    if (helpersRunning == 0) return;
    helpersAskToStop();
    poolWait();
    helpersRunning = 0;
}
