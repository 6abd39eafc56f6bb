// A word of a table that threads share (the transposition table, the perft
// table): read and written whole, in no order with the other words, so that a
// reader sees either the old or the new value and checks the entry's key.
#pragma once
#include <atomic>

#include "board/types.h"

static_assert(std::atomic_ref<u64>::is_always_lock_free, "a table word must be read and written whole");

inline u64 loadWord(u64& word) { return std::atomic_ref<u64>(word).load(std::memory_order_relaxed); }
inline void storeWord(u64& word, u64 value) {
    std::atomic_ref<u64>(word).store(value, std::memory_order_relaxed);
}
