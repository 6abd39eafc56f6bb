// The search's worker threads, made once and kept for the session: a search
// hands each worker a job and waits for all of them to return, instead of
// starting and ending threads every search. The pool grows and shrinks only
// between searches (the Threads setting); a worker the system can't create
// (no memory for its stack, a limit on threads) is left out and the pool keeps
// the workers it has.
#pragma once

// A job: worker is the worker's number, 0 to count - 1.
using WorkerJob = void (*)(int worker);

// The most workers a pool holds.
constexpr int POOL_MAX_WORKERS = 255;

// Starts or ends workers until `count` are there (clamped to 0..POOL_MAX_WORKERS)
// and returns how many there are: fewer than asked when the system could not
// create more. Between jobs only. A worker that ends first runs the pool's exit
// hook (see poolSetExitHook).
int poolResize(int count);
// The workers the pool holds.
int poolSize();
// Runs job(i) on workers 0 to count - 1 (count at most poolSize) and returns at
// once; poolWait waits until every one of them has returned.
void poolRun(WorkerJob job, int count);
void poolWait();
// Run by each worker just before it ends (the pool shrinks, or the program ends
// the pool): gives back what the worker's own records hold. None by default.
void poolSetExitHook(void (*hook)());
// A test hook: the number of workers the system lets the pool create from now on
// (as if the next one failed), -1 for no limit.
void poolLimitCreationForTest(int workers);
