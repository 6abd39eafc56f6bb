// A 64-bit hash of a block of bytes (the first half of the 128-bit MurmurHash3
// for x64, seed 0), for telling a known file's content from any other.
#pragma once
#include <cstddef>

#include "board/types.h"

u64 fileHash(const u8* data, std::size_t length);
