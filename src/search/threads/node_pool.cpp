/*
 * Shares one atomic count of unspent nodes among the search threads. nodePoolStart resets it,
 * nodePoolArm fills it once, and nodeGrant moves the calling thread's nodeStopAt on by what it
 * takes.
 */
#include "search/threads/node_pool.h"

#include <atomic>

#include "search/search_state.h"

namespace {

// The most nodes one grant gives; near the limit a grant is at most a share of
// what is left, and at least one node.
constexpr u64 NODE_GRANT = 512;

bool poolOn = false;
u64 poolThreads = 1;
std::atomic<bool> poolArmed{false};
std::atomic<u64> nodesLeft{0};

}  // namespace

void nodePoolStart(bool on, int threads) {
    poolOn = on;
    poolThreads = static_cast<u64>(threads);
    poolArmed.store(false, std::memory_order_relaxed);
    nodesLeft.store(0, std::memory_order_relaxed);
}

bool nodePoolOn() { return poolOn; }

void nodePoolArm(u64 limit, u64 counted) {
    if (!poolOn || poolArmed.load(std::memory_order_relaxed)) return;
    nodesLeft.store(limit > counted ? limit - counted : 0, std::memory_order_relaxed);
    ss.nodeStopAt = ss.nodes;
    // Release pairs with nodePoolArmed's acquire, so a helper that sees true sees the filled
    // count.
    poolArmed.store(true, std::memory_order_release);
}

bool nodePoolArmed() { return poolArmed.load(std::memory_order_acquire); }

bool nodeGrant() {
    if (!poolOn) return false;
    u64 left = nodesLeft.load(std::memory_order_relaxed);
    for (;;) {
        if (left == 0) return false;
        // For 4 threads, 800 left gives 800 / 8 = 100; 7 left gives 0, raised to 1.
        u64 grant = left / (2 * poolThreads);
        if (grant > NODE_GRANT) grant = NODE_GRANT;
        if (grant == 0) grant = 1;
        // A failed exchange reloads left, so the grant is recomputed.
        if (nodesLeft.compare_exchange_weak(left, left - grant, std::memory_order_relaxed)) {
            ss.nodeStopAt = ss.nodes + grant;
            return true;
        }
    }
}

bool nodePoolSpent() {
    // Before arming the count is 0 too, which must not read as spent.
    return poolOn && poolArmed.load(std::memory_order_relaxed) &&
           nodesLeft.load(std::memory_order_relaxed) == 0;
}

void nodePoolForgive(u64 counted) {
    if (poolOn && poolArmed.load(std::memory_order_relaxed))
        nodesLeft.fetch_add(counted, std::memory_order_relaxed);
}
