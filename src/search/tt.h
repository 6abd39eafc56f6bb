// The transposition table: 64-byte buckets of four 16-byte entries.
#pragma once
#include <optional>

#include "board/position.h"
#include "board/types.h"
#include "search/search_state.h"

constexpr int BOUND_UPPER = 0;
constexpr int BOUND_LOWER = 1;
constexpr int BOUND_EXACT = 2;

// A mate score, and a tablebase win or loss, counts plies from the root of the
// search that found it. The table keeps it as the distance from the stored
// position instead, so that an entry means the same mate or win wherever (and in
// whichever search) the position turns up.
constexpr int scoreToTt(int score, int ply) {
    if (score >= TB_WIN_BOUND) return score + ply;
    if (score <= -TB_WIN_BOUND) return score - ply;
    return score;
}
// The stored score seen from a node at ply.
constexpr int scoreFromTt(int score, int ply) {
    if (score >= TB_WIN_BOUND) return score - ply;
    if (score <= -TB_WIN_BOUND) return score + ply;
    return score;
}

// What an entry holds, as the table's users read it.
struct TTEntry {
    u8 depth;
    u8 flags;  // generation << 4 | bound
    i16 score;
    Move move;
    u64 key;
};

// How an entry sits in the table: two words, the entry's data (depth, flags,
// score and move packed into one) and its key xor-ed with that data. Threads
// read and write the words one at a time, each whole (relaxed atomics); a reader
// that meets a half-written entry finds that the key it rebuilds is not its
// position's, so a torn entry is never taken for another position's result.
struct TTSlot {
    u64 data;
    u64 check;  // key ^ data
};

constexpr int TT_MIN_MB = 8;
constexpr int TT_MAX_MB = 1024;

extern TTSlot* ttTable;
// The size of the table in bytes, and the mask that gives a key's bucket: the
// first entry of the bucket is key & hashEntryMask (bits 2 and up choose it).
// Both 0 while there is no table.
extern i64 hashBytes;
extern i64 hashEntryMask;
extern int ttGeneration;

// Clamps to 8..1024 MB and rounds down to a power of two. When the size can't be
// had it falls back to halves down to 8 MB, never below the size the table had
// while that can still be had (see replaceTableBlock). True when a new, cleared
// table was taken; false when the old table stays as it was or, should not even
// 8 MB be left, when there is none (hashBytes and hashEntryMask 0).
bool ttAllocate(int megabytes);
void ttFree();
void ttClear();
void ttStore(int depth, int score, int bound, Move move);
// The entry of the current position, read whole, or none.
std::optional<TTEntry> ttFind();
// The entry in slot `index` of the table as it reads now (tests and statistics).
TTEntry ttEntryAt(i64 index);
Move ttBestMove();
void ttNewSearch();
// How full the table is, per thousand: the entries written by the current search
// among the first HASHFULL_SAMPLE entries (a fixed sample; the keys spread evenly
// over the table). 0..1000.
constexpr i64 HASHFULL_SAMPLE = 1000;
double ttHashfull();

// Starts loading the bucket of the current position into the cache, so that the
// probe that follows soon finds it there. Always inlined: g++ takes a call to a
// function that does nothing but prefetch for one without effect and drops it.
// Starts loading the bucket of a key (a position about to be entered).
[[gnu::always_inline]] inline void ttPrefetchKey(u64 key) {
    if (ttTable != nullptr)
        __builtin_prefetch(ttTable + static_cast<std::size_t>(key & static_cast<u64>(hashEntryMask)));
}

[[gnu::always_inline]] inline void ttPrefetch() {
    if (ttTable != nullptr)
        __builtin_prefetch(ttTable + static_cast<std::size_t>(pos.hashKey & static_cast<u64>(hashEntryMask)));
}
// The same as an integer.
int ttHashfullPermill();
