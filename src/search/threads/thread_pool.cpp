#include "search/threads/thread_pool.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The pool's state, guarded by `lock`: a job is announced by a new `round`; each
// worker numbered below `jobWorkers` runs it once and counts itself out of `busy`.
// Workers numbered `keep` or more end. It is made once and never destroyed, so
// that the program may end (exit) while workers wait.
struct PoolState {
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable finished;
    std::vector<std::thread> workers;
    unsigned long long round = 0;
    WorkerJob job = nullptr;
    int jobWorkers = 0;
    int busy = 0;
    int keep = 0;
    void (*exitHook)() = nullptr;
    int creationLimit = -1;
};

PoolState& pool = *new PoolState;

// A worker made after round `seen` waits for the next one.
void workerLoop(int id, unsigned long long seen) {
    for (;;) {
        WorkerJob run = nullptr;
        {
            std::unique_lock<std::mutex> guard(pool.lock);
            pool.wake.wait(guard,
                           [&] { return id >= pool.keep || (pool.round != seen && id < pool.jobWorkers); });
            if (id >= pool.keep) break;
            seen = pool.round;
            run = pool.job;
        }
        run(id);
        std::lock_guard<std::mutex> guard(pool.lock);
        if (--pool.busy == 0) pool.finished.notify_all();
    }
    if (pool.exitHook != nullptr) pool.exitHook();
}

// A new worker, or false when the system refuses one. The standard library says
// so by an exception, the only one the engine catches: it can come only here,
// between searches.
bool startWorker(int id) {
    if (pool.creationLimit >= 0 && static_cast<int>(pool.workers.size()) >= pool.creationLimit) return false;
    try {
        pool.workers.emplace_back(workerLoop, id, pool.round);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

}  // namespace

int poolResize(int count) {
    count = std::clamp(count, 0, POOL_MAX_WORKERS);
    const int have = poolSize();
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        pool.keep = count;
    }
    if (count < have) {
        pool.wake.notify_all();
        for (int i = count; i < have; ++i) pool.workers[static_cast<std::size_t>(i)].join();
        pool.workers.resize(static_cast<std::size_t>(count));
        return count;
    }
    for (int i = have; i < count; ++i) {
        if (!startWorker(i)) break;
    }
    std::lock_guard<std::mutex> guard(pool.lock);
    pool.keep = static_cast<int>(pool.workers.size());
    return pool.keep;
}

int poolSize() { return static_cast<int>(pool.workers.size()); }

void poolRun(WorkerJob work, int count) {
    count = std::clamp(count, 0, poolSize());
    if (count == 0) return;
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        pool.job = work;
        pool.jobWorkers = count;
        pool.busy = count;
        ++pool.round;
    }
    pool.wake.notify_all();
}

void poolWait() {
    std::unique_lock<std::mutex> guard(pool.lock);
    pool.finished.wait(guard, [] { return pool.busy == 0; });
}

void poolSetExitHook(void (*hook)()) { pool.exitHook = hook; }

void poolLimitCreationForTest(int limit) { pool.creationLimit = limit; }
