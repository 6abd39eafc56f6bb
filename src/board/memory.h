// Units of memory for the engine's tables.
#pragma once
#include "board/types.h"

// The hash tables are sized in MB of 1048576 bytes.
inline constexpr i64 MB = 1048576;
// The large page of the system's memory (x86): the hash tables and the perft
// table are probed at random, and in large pages a probe seldom misses the
// address translation cache as well.
inline constexpr u64 LARGE_PAGE = 2 * MB;
