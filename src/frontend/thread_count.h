// How many threads the engine searches and counts perft with: the console's
// "threads" command and the UCI option "Threads" set it.
#pragma once

inline constexpr int THREADS_MIN = 1;
inline constexpr int THREADS_MAX = 256;

extern int threadCount;

// Clamps to THREADS_MIN..THREADS_MAX.
void setThreadCount(int threads);
