// How many threads the engine searches and counts perft with: the console's
// "threads" command and the UCI option "Threads" set it. The search's helper
// threads are made as the setting changes and kept (search/threads/
// helper_threads.h); when the system gives fewer, the engine says so and
// searches on the threads it has.
#pragma once

inline constexpr int THREADS_MIN = 1;
inline constexpr int THREADS_MAX = 256;

extern int threadCount;

// Clamps to THREADS_MIN..THREADS_MAX and makes or ends helper threads to match.
void setThreadCount(int threads);
// The threads the next search runs on: threadCount, or fewer when the system
// would not give them all. Tries again to make the missing ones; a shortfall is
// said once for each count it comes to ("can't start 3 of the 4 threads,
// searching on 1": an info string in UCI, a line and a blank line in the console).
int searchThreads();
