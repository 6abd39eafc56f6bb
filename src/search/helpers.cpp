#include "search/helpers.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "board/page_release.h"
#include "board/position.h"
#include "eval/eval_cache.h"
#include "search/clock.h"
#include "search/root.h"
#include "search/search_state.h"

constinit thread_local bool searchHelper = false;

namespace {

// What a helper tells the main thread, on a cache line of its own.
struct alignas(64) HelperReport {
    std::atomic<u64> nodes;
};

std::vector<std::thread> helpers;
std::unique_ptr<HelperReport[]> reports;
int reportCount = 0;
// The helpers of the current search, counted until the next search starts (their
// nodes still count for the lines printed after they have stopped).
int reportsInUse = 0;
std::atomic<bool> helpersToStop{false};
// The helpers' nodes that searchNodes leaves out (main thread only).
u64 helperNodesBase = 0;
// The root every helper copies; nobody writes it while the helpers run.
Position helpersRoot;
constinit thread_local HelperReport* ownReport = nullptr;

// Iterative deepening of one helper. Every other helper starts a ply deeper than
// the main thread, so that the threads are not all at the same depth at once.
void helperSearch(int id, int depthLimit, int window) {
    searchHelper = true;
    searchOutputOff = true;
    ownReport = &reports[id];
    pos = helpersRoot;
    std::memset(&ss, 0, sizeof ss);
    int alpha = -INFINITE_SCORE;
    int beta = INFINITE_SCORE;
    for (int plies = 1 + id % 2; plies <= depthLimit && !ss.stop; ++plies) {
        int score = rootSearch(alpha, beta, plies * ONE_PLY);
        if (ss.stop) break;
        if (score <= alpha || score >= beta) {
            score = rootSearch(-INFINITE_SCORE, INFINITE_SCORE, plies * ONE_PLY);
            if (ss.stop) break;
        }
        alpha = score - window > -INFINITE_SCORE ? score - window : -INFINITE_SCORE;
        beta = score + window < INFINITE_SCORE ? score + window : INFINITE_SCORE;
    }
    ownReport->nodes.store(ss.nodes, std::memory_order_relaxed);
    // The helper's records stay no longer resident with its stack, which the C
    // library keeps for a later thread.
    releasePages(&evalCache, sizeof evalCache);
    releasePages(&ss, sizeof ss);
    releasePages(&pos, sizeof pos);
}

}  // namespace

void helpersStart(int count, int depthLimit, int window) {
    helpersToStop.store(false, std::memory_order_relaxed);
    helperNodesForget();
    if (count <= 0) return;
    if (count > reportCount) {
        reports = std::make_unique<HelperReport[]>(static_cast<std::size_t>(count));
        reportCount = count;
    }
    for (int i = 0; i < count; ++i) reports[i].nodes.store(0, std::memory_order_relaxed);
    reportsInUse = count;
    helpersRoot = pos;
    helpers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) helpers.emplace_back(helperSearch, i, depthLimit, window);
}

void helpersStop() {
    helpersToStop.store(true, std::memory_order_relaxed);
    for (std::thread& t : helpers) t.join();
    helpers.clear();
}

u64 helperNodes() {
    u64 sum = 0;
    for (int i = 0; i < reportsInUse; ++i) sum += reports[i].nodes.load(std::memory_order_relaxed);
    return sum;
}

u64 searchNodes() { return ss.nodes + helperNodes() - helperNodesBase; }

void helperNodesRestart() { helperNodesBase = helperNodes(); }

void helperNodesForget() {
    reportsInUse = 0;
    helperNodesBase = 0;
}

void helperPoll() {
    ownReport->nodes.store(ss.nodes, std::memory_order_relaxed);
    if (helpersToStop.load(std::memory_order_relaxed)) ss.stop = true;
}
