#include "search/threads/helper_threads.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "board/page_release.h"
#include "board/position.h"
#include "eval/eval_cache.h"
#include "search/clock/clock.h"
#include "search/limits.h"
#include "search/threads/node_pool.h"
#include "search/report/pv_text.h"
#include "search/root.h"
#include "search/report/root_report.h"
#include "search/search_state.h"

namespace {

// What a helper tells the main thread, on cache lines of its own: its node count
// as it goes, and its deepest completed iteration, which the main thread reads
// only after the helper has ended.
struct alignas(64) HelperReport {
    std::atomic<u64> nodes;
    HelperResult done;
};

std::vector<std::thread> helpers;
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
// The root every helper copies; nobody writes it while the helpers run.
Position helpersRoot;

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

// Keeps the iteration just completed for the main thread.
void reportIteration(HelperResult& r, int plies, int score) {
    r.plies = plies;
    r.score = score;
    r.selDepth = ss.selDepth;
    r.length = ss.pvLength[0];
    std::memcpy(r.line, ss.pv[0], sizeof(Move) * static_cast<std::size_t>(r.length));
}

// Iterative deepening of one helper, over the depths its pattern leaves it.
void helperSearch(int id, int depthLimit, int window) {
    searchStateReset(ss);
    ss.helper = true;
    ss.outputOff = true;
    ss.helperIndex = id;
    HelperReport& own = reports[id];
    pos = helpersRoot;
    // Under a shared node limit a helper starts once the main thread's first
    // iteration is done, and draws its nodes from its first on.
    if (nodePoolOn()) {
        while (!nodePoolArmed() && !helpersToStop.load(std::memory_order_relaxed)) std::this_thread::yield();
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
        if (ss.rootMovesSearched > 0 && ss.pvLength[0] > 0) reportIteration(own.done, plies, score);
        if (plies == depthLimit && helpersMayLead) depthLimitDone.store(true, std::memory_order_relaxed);
        alpha = score - window > -INFINITE_SCORE ? score - window : -INFINITE_SCORE;
        beta = score + window < INFINITE_SCORE ? score + window : INFINITE_SCORE;
    }
    own.nodes.store(ss.nodes, std::memory_order_relaxed);
    // The helper's records stay no longer resident with its stack, which the C
    // library keeps for a later thread.
    releasePages(&evalCache, sizeof evalCache);
    releasePages(&ss, sizeof ss);
    releasePages(&pos, sizeof pos);
}

}  // namespace

void helpersStart(int count, int depthLimit, int window, bool mayLead, bool nodeLimited) {
    helpersToStop.store(false, std::memory_order_relaxed);
    helpersMayLead = mayLead;
    depthLimitDone.store(false, std::memory_order_relaxed);
    helperNodesForget();
    nodePoolStart(count > 0 && nodeLimited, count + 1);
    if (count <= 0) return;
    if (count > reportCount) {
        reports = std::make_unique<HelperReport[]>(static_cast<std::size_t>(count));
        reportCount = count;
    }
    for (int i = 0; i < count; ++i) {
        reports[i].nodes.store(0, std::memory_order_relaxed);
        reports[i].done.plies = 0;
    }
    reportsInUse = count;
    helpersRoot = pos;
    helpers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) helpers.emplace_back(helperSearch, i, depthLimit, window);
}

void helpersStop() {
    if (!nodePoolSpent()) helpersToStop.store(true, std::memory_order_relaxed);
    for (std::thread& t : helpers) t.join();
    helpers.clear();
}

u64 helperNodes() {
    u64 sum = 0;
    for (int i = 0; i < reportsInUse; ++i) sum += reports[i].nodes.load(std::memory_order_relaxed);
    return sum;
}

u64 searchNodes() { return ss.nodes + helperNodes() - helperNodesBase; }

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
    if (helpersToStop.load(std::memory_order_relaxed)) ss.stop = true;
}

bool helperDoneLastIteration() { return depthLimitDone.load(std::memory_order_relaxed); }

const HelperResult* deeperHelperResult(int plies) {
    const HelperResult* best = nullptr;
    if (!helpersMayLead) return nullptr;
    for (int i = 0; i < reportsInUse; ++i) {
        const HelperResult& r = reports[i].done;
        if (r.plies <= plies) continue;
        if (best == nullptr || r.plies > best->plies || (r.plies == best->plies && r.score > best->score))
            best = &r;
    }
    return best;
}

int takeDeeperHelperResult(int score) {
    const HelperResult* r = deeperHelperResult(ss.completedPlies);
    if (r == nullptr) return score;
    std::memcpy(ss.pv[0], r->line, sizeof(Move) * static_cast<std::size_t>(r->length));
    if (r->length < MAX_PLY) ss.pv[0][r->length] = 0;
    ss.pvLength[0] = r->length;
    ss.selDepth = r->selDepth;
    char text[PV_TEXT_SIZE] = "";
    if (activeLimits.uci) buildPvText(text, r->plies, r->score);
    noteRootReport(r->line[0], r->score, ScoreBound::Exact, r->plies, text);
    return r->score;
}
