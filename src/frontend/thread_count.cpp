/*
 * Holds the shared thread count, which starts at the minimum and is clamped when set.
 */
#include "frontend/thread_count.h"

#include <algorithm>

int threadCount = THREADS_MIN;

void setThreadCount(int threads) { threadCount = std::clamp(threads, THREADS_MIN, THREADS_MAX); }
