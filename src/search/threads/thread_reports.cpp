#include "search/threads/thread_reports.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "search/threads/node_pool.h"

namespace {

// What a helper tells the main thread, on cache lines of its own: its node count
// as it goes, and its deepest completed iteration, which the main thread reads
// only after the helper has ended.
struct alignas(64) HelperReport {
    std::atomic<u64> nodes;
    std::atomic<u64> tbHits;
    // Guards `done`: the helper writes it at the end of an iteration, the main
    // thread may read it before the helper has ended.
    std::mutex doneLock;
    HelperResult done;
};

std::unique_ptr<HelperReport[]> reports;
int reportCount = 0;
// The helpers of the current search, counted until the next search starts (their
// nodes still count for the lines printed after they have stopped).
int reportsInUse = 0;
std::atomic<bool> helpersToStop{false};
// Set by a helper that has completed the search's last iteration.
std::atomic<bool> depthLimitDone{false};
// Whether a helper's result may become the search's (a search of one line).
bool helpersMayLead = false;
// The helpers' nodes that searchNodes leaves out (main thread only).
u64 helperNodesBase = 0;

}  // namespace

void threadReportsOpen(int count, bool mayLead) {
    helpersToStop.store(false, std::memory_order_relaxed);
    helpersMayLead = mayLead;
    depthLimitDone.store(false, std::memory_order_relaxed);
    helperNodesForget();
    if (count <= 0) return;
    if (count > reportCount) {
        reports = std::make_unique<HelperReport[]>(static_cast<std::size_t>(count));
        reportCount = count;
    }
    for (int i = 0; i < count; ++i) {
        reports[i].nodes.store(0, std::memory_order_relaxed);
        reports[i].tbHits.store(0, std::memory_order_relaxed);
        const std::lock_guard<std::mutex> hold(reports[i].doneLock);
        reports[i].done.plies = 0;
    }
    reportsInUse = count;
}

void helpersAskStop() { helpersToStop.store(true, std::memory_order_relaxed); }

bool helpersAskedToStop() { return helpersToStop.load(std::memory_order_relaxed); }

void helperReportNodes(int helper, u64 nodes) {
    reports[helper].nodes.store(nodes, std::memory_order_relaxed);
}

void helperReportTbHits(int helper, u64 hits) {
    reports[helper].tbHits.store(hits, std::memory_order_relaxed);
}

void helperReportIteration(int helper, int plies, int score) {
    const std::lock_guard<std::mutex> hold(reports[helper].doneLock);
    HelperResult& r = reports[helper].done;
    r.plies = plies;
    r.score = score;
    r.selDepth = ss.selDepth;
    r.length = ss.pvLength[0];
    std::memcpy(r.line, ss.pv[0], sizeof(Move) * static_cast<std::size_t>(r.length));
}

void helperReportLastIteration() {
    if (helpersMayLead) depthLimitDone.store(true, std::memory_order_relaxed);
}

u64 helperNodes() {
    u64 sum = 0;
    for (int i = 0; i < reportsInUse; ++i) sum += reports[i].nodes.load(std::memory_order_relaxed);
    return sum;
}

u64 searchNodes() { return ss.nodes + helperNodes() - helperNodesBase; }

u64 searchTbHits() {
    u64 sum = ss.tbHits;
    for (int i = 0; i < reportsInUse; ++i) sum += reports[i].tbHits.load(std::memory_order_relaxed);
    return sum;
}

void searchNodesRestart() {
    const u64 counted = ss.nodes;
    ss.nodes = 0;
    helperNodesBase = helperNodes();
    if (!nodePoolArmed()) return;
    // The main thread keeps what it holds of its grant.
    ss.nodeStopAt -= counted;
    nodePoolForgive(counted + helperNodesBase);
}

bool armNodeLimit(u64 limit) {
    if (!nodePoolOn()) {
        ss.nodeStopAt = limit;
        return searchNodes() >= limit;
    }
    nodePoolArm(limit, ss.nodes);
    return nodePoolSpent() && ss.nodes >= ss.nodeStopAt;
}

void helperNodesForget() {
    reportsInUse = 0;
    helperNodesBase = 0;
    nodePoolStart(false, 1);
}

void helperPoll() {
    reports[ss.helperIndex].nodes.store(ss.nodes, std::memory_order_relaxed);
    reports[ss.helperIndex].tbHits.store(ss.tbHits, std::memory_order_relaxed);
    if (helpersToStop.load(std::memory_order_relaxed)) ss.stop = true;
}

bool helperDoneLastIteration() { return depthLimitDone.load(std::memory_order_relaxed); }

bool deeperHelperResult(int plies, HelperResult& out) {
    bool found = false;
    if (!helpersMayLead) return false;
    for (int i = 0; i < reportsInUse; ++i) {
        const std::lock_guard<std::mutex> hold(reports[i].doneLock);
        const HelperResult& r = reports[i].done;
        if (r.plies <= plies) continue;
        if (!found || r.plies > out.plies || (r.plies == out.plies && r.score > out.score)) {
            out = r;
            found = true;
        }
    }
    return found;
}
