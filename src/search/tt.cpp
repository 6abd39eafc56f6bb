#include "search/tt.h"

#include "board/position.h"
#include "board/settings.h"
#include "eval/table_block.h"
#include "search/search_state.h"

static_assert(sizeof(TTEntry) == 16, "a bucket of four entries must fill one 64-byte line");

TTEntry* ttTable = nullptr;
int ttGeneration = 1;

namespace {

inline TTEntry* bucketOf(u64 key) {
    return ttTable + static_cast<std::size_t>(key & static_cast<u64>(settings.hashEntryMask));
}

}  // namespace

bool ttAllocate(int megabytes) {
    const TableBlock got = resizeTableBlock(ttTable, settings.hashBytes, megabytes, TT_MIN_MB, TT_MAX_MB);
    if (got.kept) return false;  // the old table stays as it was
    ttTable = static_cast<TTEntry*>(got.block);
    if (ttTable == nullptr) {
        settings.hashBytes = 0;
        settings.hashEntryMask = 0;
        return false;
    }
    settings.hashBytes = got.megabytes * MB;
    settings.hashEntryMask = (settings.hashBytes / 64 - 1) * 4;
    ttClear();
    ttGeneration = 1;
    return true;
}

void ttFree() {
    alignedRelease(ttTable);
    ttTable = nullptr;
}

void ttClear() { alignedZero(ttTable, static_cast<std::size_t>(settings.hashBytes)); }

void ttStore(int depth, int score, int bound, Move move) {
    if (ttTable == nullptr) return;
    const u64 key = pos.hashKey;
    TTEntry* bucket = bucketOf(key);
    TTEntry* target = nullptr;
    TTEntry* stale = nullptr;
    int staleDepth = 256;
    for (int i = 0; i < 4; ++i) {
        TTEntry* e = bucket + i;
        if (e->key == key) {
            target = e;
            break;
        }
        if ((e->flags >> 4) != ttGeneration && e->depth < staleDepth) {
            stale = e;
            staleDepth = e->depth;
        }
    }
    if (target == nullptr) {
        if (stale != nullptr) {
            target = stale;
        } else {
            target = bucket;
            for (int i = 1; i < 4; ++i)
                if (bucket[i].depth < target->depth) target = bucket + i;
        }
    }
    target->depth = static_cast<u8>(depth);
    target->flags = static_cast<u8>(ttGeneration * 16 + bound);
    target->score = static_cast<i16>(score);
    if (move != 0) target->move = move;
    target->key = key;
    ++ss.ttStores;
}

const TTEntry* ttFind() {
    if (ttTable == nullptr) return nullptr;
    const u64 key = pos.hashKey;
    const TTEntry* bucket = bucketOf(key);
    for (int i = 0; i < 4; ++i)
        if (bucket[i].key == key) return bucket + i;
    return nullptr;
}

Move ttBestMove() {
    const TTEntry* e = ttFind();
    return e != nullptr ? e->move : 0;
}

void ttNewSearch() {
    ss.ttStores = 0;
    ttGeneration = ttGeneration == 15 ? 1 : ttGeneration + 1;
}

int ttHashfullPermill() {
    if (ttTable == nullptr || settings.hashEntryMask <= 0) return 0;
    const i64 entries = settings.hashEntryMask + 4;
    const i64 sample = entries < HASHFULL_SAMPLE ? entries : HASHFULL_SAMPLE;
    i64 used = 0;
    for (i64 i = 0; i < sample; ++i)
        if ((ttTable[i].flags >> 4) == ttGeneration) ++used;
    return static_cast<int>(used * 1000 / sample);
}

double ttHashfull() { return static_cast<double>(ttHashfullPermill()); }
