// 64-byte aligned memory blocks for the hash tables.
#pragma once
#include <cstddef>

void* alignedAlloc(std::size_t bytes);
void alignedRelease(void* block);
void alignedZero(void* block, std::size_t bytes);
