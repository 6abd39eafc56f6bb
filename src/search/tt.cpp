#include "search/tt.h"

#include <atomic>

#include "board/memory.h"
#include "board/position.h"
#include "board/table_word.h"
#include "eval/table_block.h"
#include "search/search_state.h"

static_assert(sizeof(TTSlot) == 16, "a bucket of four entries must fill one 64-byte line");

TTSlot* ttTable = nullptr;
// The size engineInit asks for at start-up.
i64 hashBytes = 32 * MB;
i64 hashEntryMask = (32 * MB / 64 - 1) * 4;
int ttGeneration = 1;

namespace {

// The mask has its two low bits clear, so the index is the first entry of a bucket: with 8 buckets
// it is (8 - 1) * 4 = 28, and key 45 gives 45 & 28 = 12, the fourth bucket.
inline TTSlot* bucketOf(u64 key) {
    return ttTable + static_cast<std::size_t>(key & static_cast<u64>(hashEntryMask));
}

// Each field is cut to its unsigned width before it is widened; otherwise a negative score would
// spread its sign over the move. A score of -1 fills only bits 16 to 31, and unpack restores it
// through i16.
constexpr u64 packData(int depth, int flags, int score, Move move) {
    return static_cast<u64>(static_cast<u8>(depth)) | static_cast<u64>(static_cast<u8>(flags)) << 8 |
           static_cast<u64>(static_cast<u16>(score)) << 16 | static_cast<u64>(move) << 32;
}

constexpr TTEntry unpack(u64 data, u64 key) {
    return TTEntry{static_cast<u8>(data), static_cast<u8>(data >> 8),
                   static_cast<i16>(static_cast<u16>(data >> 16)), static_cast<Move>(data >> 32), key};
}

constexpr int depthOf(u64 data) { return static_cast<int>(data & 0xff); }
constexpr int generationOf(u64 data) { return static_cast<int>(data >> 12 & 15); }
constexpr Move moveOf(u64 data) { return static_cast<Move>(data >> 32); }

}  // namespace

bool ttAllocate(int megabytes) {
    const TableChange change = tableResize(ttTable, hashBytes, megabytes, TT_MIN_MB, TT_MAX_MB);
    if (change == TableChange::Kept) return false;  // the old table stays as it was
    hashEntryMask = change == TableChange::Fresh ? (hashBytes / 64 - 1) * 4 : 0;
    if (change == TableChange::Fresh) ttGeneration = 1;
    return change == TableChange::Fresh;
}

void ttFree() {
    tableFree(ttTable, hashBytes);
    hashEntryMask = 0;
}

void ttClear() { tableClear(ttTable, hashBytes); }

// The four entries of the bucket are read once, whole; the chosen one is written
// as its two words.
void ttStore(int depth, int score, int bound, Move move) {
    if (ttTable == nullptr) return;
    const u64 key = pos.hashKey;
    TTSlot* bucket = bucketOf(key);
    u64 data[4];
    int target = -1;
    int stale = -1;
    // One above the largest depth a byte holds, so the first stale entry qualifies whatever its
    // depth.
    int staleDepth = 256;
    for (int i = 0; i < 4; ++i) {
        data[i] = loadWord(bucket[i].data);
        if ((loadWord(bucket[i].check) ^ data[i]) == key) {
            target = i;
            break;
        }
        if (generationOf(data[i]) != ttGeneration && depthOf(data[i]) < staleDepth) {
            stale = i;
            staleDepth = depthOf(data[i]);
        }
    }
    const bool found = target >= 0;
    if (!found) {
        if (stale >= 0) {
            target = stale;
        } else {
            // All four entries are loaded and belong to this search, so the shallowest goes, the
            // first one on a tie.
            target = 0;
            for (int i = 1; i < 4; ++i)
                if (depthOf(data[i]) < depthOf(data[target])) target = i;
        }
    }
    const Move kept = move != 0 ? move : moveOf(data[target]);
    // Generation 3 with an exact bound gives flags 3 * 16 + 2 = 50, from which generationOf reads
    // 3 again.
    const u64 word = packData(depth, ttGeneration * 16 + bound, score, kept);
    ++ss.ttStores;
    // The position's own entry that already holds exactly this stays untouched.
    // In a parallel search one store in five or so is such a repeat (the threads
    // find the same results), and writing it would take the cache line away
    // from every other core that reads the bucket.
    if (found && data[target] == word) return;
    storeWord(bucket[target].data, word);
    storeWord(bucket[target].check, key ^ word);
}

std::optional<TTEntry> ttFind() {
    if (ttTable == nullptr) return std::nullopt;
    const u64 key = pos.hashKey;
    TTSlot* bucket = bucketOf(key);
    for (int i = 0; i < 4; ++i) {
        const u64 data = loadWord(bucket[i].data);
        if ((loadWord(bucket[i].check) ^ data) == key) return unpack(data, key);
    }
    return std::nullopt;
}

// The index counts entries, not buckets, and is not checked; a table must exist.
TTEntry ttEntryAt(i64 index) {
    TTSlot& slot = ttTable[index];
    const u64 data = loadWord(slot.data);
    return unpack(data, loadWord(slot.check) ^ data);
}

Move ttBestMove() {
    const std::optional<TTEntry> e = ttFind();
    return e ? e->move : 0;
}

void ttNewSearch() {
    ss.ttStores = 0;
    // Four bits hold the generation, so 15 wraps to 1; 0 stays reserved for cleared entries.
    ttGeneration = ttGeneration == 15 ? 1 : ttGeneration + 1;
}

int ttHashfullPermill() {
    if (ttTable == nullptr || hashEntryMask <= 0) return 0;
    // The mask is the index of the last bucket's first entry: 28 + 4 = 32 entries for 8 buckets.
    const i64 entries = hashEntryMask + 4;
    const i64 sample = entries < HASHFULL_SAMPLE ? entries : HASHFULL_SAMPLE;
    i64 used = 0;
    for (i64 i = 0; i < sample; ++i)
        if (generationOf(loadWord(ttTable[i].data)) == ttGeneration) ++used;
    return static_cast<int>(used * 1000 / sample);
}

double ttHashfull() { return static_cast<double>(ttHashfullPermill()); }
