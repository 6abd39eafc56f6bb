// Perft, divide, pawndiv, xperft and the perft hash.
#include "moves/perft.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "board/attack.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/memory.h"
#include "board/position.h"
#include "board/table_word.h"
#include "board/thread_start.h"
#include "board/zobrist.h"
#include "moves/movegen.h"
#include "moves/notation.h"
#include "moves/perft_leaf.h"

PerftHashEntry* perftHash = nullptr;
constinit thread_local int pawnHits = 0;
constinit thread_local int pawnCollisions = 0;
bool perftHashRefuseAlloc = false;
bool perftLeavesByMake = false;

namespace {

using ull = unsigned long long;

// 32 MB taken in 2 MB pages where the system allows it: perft probes the
// table at random, and with small pages nearly every probe also misses the
// address translation cache.
constexpr std::size_t PERFT_HASH_BYTES =
    (PERFT_HASH_ENTRIES * sizeof(PerftHashEntry) + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE;

void* takeLargeBlock(std::size_t bytes) {
    void* block = std::aligned_alloc(LARGE_PAGE, bytes);
    if (block == nullptr) return nullptr;
    madvise(block, bytes, MADV_HUGEPAGE);  // a hint; without it the table works the same
    std::memset(block, 0, bytes);
    return block;
}

void releaseLargeBlock(void* block) { std::free(block); }

PerftHashEntry* entryFor() { return perftHash + pos.hashKey % static_cast<u64>(PERFT_HASH_ENTRIES); }

// The key the Position will most likely have after the move (castling and the
// rights it changes, and en passant, are left out): enough to fetch the
// child's table entry into the cache while the previous child is counted.
inline u64 likelyKeyAfter(Move m) {
    const int from = moveFrom(m);
    const int to = moveTo(m);
    const int p = cell(from);
    const int landing = movePromoted(m) != 0 ? movePromoted(m) : p;
    u64 key = pos.hashKey ^ zobristSide(BLACK) ^ zobristEp(pos.epSquare) ^ zobristPiece(p, from) ^
              zobristPiece(landing, to) ^ zobristPiece(cell(to) & 15, to);
    if ((p & 7) == PAWN && (from ^ to) == 32) key ^= zobristEp((from + to) >> 1);
    return key;
}

// The pawn bitboards must describe the pawn lists; anything else is a broken engine.
void checkPawnBits() {
    for (int c = 0; c < 2; ++c) {
        u64 bits = 0;
        for (int sq = listFirst(c * 8 + PAWN); sq < 120; sq = nodeNext(sq)) bits |= u64{1} << sq64(sq);
        if (bits != pos.pawnBits[c]) {
            std::fputs("internal error: pawn bitboards out of step\n", stdout);
            std::exit(EXIT_FAILURE);
        }
    }
}

// Generates the replies to check, reporting when they disagree with the legal moves.
int checkedEvasions(ScoredMove* list) {
    const int count = generateEvasions(list);
    checkEvasions(list, count);
    return count;
}

// perftHashed, with the counts of one ply in the table (ONE_PLY_HASHED, the
// command's count on one thread) or not (the threads' count). A count of one
// ply costs one pass over the moves, less than the cache miss of a table line
// that another core has written; and were they stored, the threads together
// would fill the table with them as many times faster as there are threads,
// pushing out the deeper counts that save the most.
template <bool ONE_PLY_HASHED>
u64 countHashed(int depth) {
    if (depth <= 0) return 1;
    const u64 stored = ONE_PLY_HASHED || depth > 1 ? perftHashProbe(depth) : 0;
    if (stored != 0) return stored;
    checkPawnBits();

    const bool inCheck = sideToMoveInCheck();
    if (depth == 1 && !perftLeavesByMake && !inCheck && countableWithoutList()) {
        const u64 leaves = countLegalLeavesWithoutList();
        if (ONE_PLY_HASHED) perftHashStore(depth, leaves);
        return leaves;
    }
    ScoredMove list[MAX_MOVES];
    const int count = inCheck ? checkedEvasions(list) : generateMoves(list);
    u64 sum = 0;
    // Perft is the test of make and unmake: every interior move is made and
    // unmade. The last ply is counted by a legality test that accepts exactly
    // the moves makeMove accepts and leaves the piece lists as it would.
    if (depth == 1 && !perftLeavesByMake) {
        sum = countLegalLeaves(list, count, inCheck);
    } else if (depth == 1) {
        for (int i = 0; i < count; ++i) {
            if (!makeMove(list[i].move)) continue;
            ++sum;
            unmakeMove();
        }
    } else {
        // Written out here: g++ drops a prefetch wrapped in a function of its own.
        if (perftHash != nullptr && (ONE_PLY_HASHED || depth > 2))
            for (int i = 0; i < count; ++i)
                __builtin_prefetch(perftHash +
                                   likelyKeyAfter(list[i].move) % static_cast<u64>(PERFT_HASH_ENTRIES));
        for (int i = 0; i < count; ++i) {
            if (!makeMove(list[i].move)) continue;
            sum += countHashed<ONE_PLY_HASHED>(depth - 1);
            unmakeMove();
        }
    }
    if (ONE_PLY_HASHED || depth > 1) perftHashStore(depth, sum);
    return sum;
}

// The count below each move of the list that makeMove accepts (NOT_LEGAL for the
// others), at depth - 1, on `threads` threads. The work is shared out as the
// replies to the root's moves (as the root's moves themselves when the counts
// below them are small): each thread takes the next piece not yet taken and
// counts it on its own copy of the Position; the calling thread is one of them.
// The positions after the root's moves are entered, checked and stored in the
// table by the calling thread, in list order, as perftHashed would.
constexpr u64 NOT_LEGAL = ~0ULL;

struct PerftWork {
    int rootIndex;
    Move reply;  // 0: the root move's own count
};

void countBelowEach(const ScoredMove* list, int count, int depth, int threads, u64* counts) {
    const bool byReplies = depth - 1 >= 3;
    std::vector<PerftWork> work;
    work.reserve(static_cast<std::size_t>(count) * 40);
    for (int i = 0; i < count; ++i) {
        counts[i] = NOT_LEGAL;
        if (!makeMove(list[i].move)) continue;
        counts[i] = 0;
        const u64 stored = byReplies ? perftHashProbe(depth - 1) : 0;
        if (stored != 0) {
            counts[i] = stored;
        } else if (byReplies) {
            checkPawnBits();
            ScoredMove replies[MAX_MOVES];
            const int n = sideToMoveInCheck() ? checkedEvasions(replies) : generateMoves(replies);
            for (int k = 0; k < n; ++k) work.push_back({i, replies[k].move});
        } else {
            work.push_back({i, 0});
        }
        unmakeMove();
    }
    std::vector<u64> results(work.size(), 0);
    std::atomic<std::size_t> next{0};
    const Position root = pos;
    auto worker = [&] {
        pos = root;
        for (std::size_t w = next.fetch_add(1); w < work.size(); w = next.fetch_add(1)) {
            makeMove(list[work[w].rootIndex].move);
            if (work[w].reply == 0) {
                results[w] = countHashed<false>(depth - 1);
            } else if (makeMove(work[w].reply)) {
                results[w] = countHashed<false>(depth - 2);
                unmakeMove();
            }
            unmakeMove();
        }
    };
    const int helpers = std::clamp(threads, 1, static_cast<int>(work.size()) + 1) - 1;
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(helpers));
    // A thread the system refuses leaves its share to the others: the work is
    // drawn from one list, so the counts are the same on any number of threads.
    for (int t = 0; t < helpers; ++t)
        if (!startThread(pool, worker)) break;
    worker();
    for (std::thread& t : pool) t.join();
    for (std::size_t w = 0; w < work.size(); ++w) counts[work[w].rootIndex] += results[w];
    if (!byReplies) return;
    for (int i = 0; i < count; ++i) {
        if (counts[i] == NOT_LEGAL || !makeMove(list[i].move)) continue;
        perftHashStore(depth - 1, counts[i]);
        unmakeMove();
    }
}

void printDivideRows(ScoredMove* list, int count, int depth, int threads, u64& total, int& moves) {
    total = 0;
    moves = 0;
    u64 counts[MAX_MOVES];
    if (threads > 1) countBelowEach(list, count, depth, threads, counts);
    for (int i = 0; i < count; ++i) {
        if (threads > 1 && counts[i] == NOT_LEGAL) continue;
        if (!makeMove(list[i].move)) continue;
        const u64 n = threads > 1 ? counts[i] : perftHashed(depth - 1);
        moveToText(list[i].move);
        std::printf("%llu\n", static_cast<ull>(n));
        unmakeMove();
        total += n;
        ++moves;
    }
    std::printf("\nNodes: %llu", static_cast<ull>(total));
    std::printf("\nMoves: %d", moves);
}

}  // namespace

bool perftHashAlloc() {
    perftHashFree();
    if (!perftHashRefuseAlloc) perftHash = static_cast<PerftHashEntry*>(takeLargeBlock(PERFT_HASH_BYTES));
    if (perftHash == nullptr) {
        std::fputs("not enough memory.\n\n", stdout);
        return false;
    }
    return true;
}

void perftHashFree() {
    releaseLargeBlock(perftHash);
    perftHash = nullptr;
}

u64 perftHashProbe(int depth) {
    if (perftHash == nullptr) return 0;
    PerftHashEntry* e = entryFor();
    const u64 count = loadWord(e->count);
    const u64 storedDepth = loadWord(e->depth);
    const u64 pawnKey = loadWord(e->pawnKey);
    if ((loadWord(e->check) ^ count ^ storedDepth ^ pawnKey) != pos.hashKey) return 0;
    if (pawnKey == pos.pawnKey)
        ++pawnHits;
    else
        ++pawnCollisions;
    return storedDepth == static_cast<u64>(static_cast<u32>(depth)) ? count : 0;
}

void perftHashStore(int depth, u64 count) {
    if (perftHash == nullptr) return;
    PerftHashEntry* e = entryFor();
    const u64 storedDepth = static_cast<u32>(depth);
    storeWord(e->count, count);
    storeWord(e->depth, storedDepth);
    storeWord(e->pawnKey, pos.pawnKey);
    storeWord(e->check, pos.hashKey ^ count ^ storedDepth ^ pos.pawnKey);
}

int countLegalMoves(ScoredMove* list) {
    ScoredMove moves[MAX_MOVES];
    const int count = generateMoves(moves);
    int legal = 0;
    for (int i = 0; i < count; ++i) {
        if (!makeMove(moves[i].move)) continue;
        unmakeMove();
        list[legal++] = moves[i];
    }
    return legal;
}

bool checkEvasions(const ScoredMove* evasions, int count) {
    // The evasion list may hold moves that make refuses (an en-passant capture
    // that leaves the check on the board, say): only the legal ones are compared,
    // move word for move word, with the legal moves of the full generator.
    Move fromEvasions[MAX_MOVES];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (!makeMove(evasions[i].move)) continue;
        unmakeMove();
        fromEvasions[n++] = evasions[i].move;
    }
    ScoredMove legal[MAX_MOVES];
    const int legalCount = countLegalMoves(legal);
    Move fromAll[MAX_MOVES];
    for (int i = 0; i < legalCount; ++i) fromAll[i] = legal[i].move;
    std::sort(fromEvasions, fromEvasions + n);
    std::sort(fromAll, fromAll + legalCount);
    if (std::equal(fromEvasions, fromEvasions + n, fromAll, fromAll + legalCount)) return true;
    char fen[FEN_BUFFER_SIZE];
    writeFen(fen);
    std::printf("error: \n %s \n", fen);
    return false;
}

u64 perftHashed(int depth) { return countHashed<true>(depth); }

u64 perftStats(int depth, u64& castles, u64& captures, u64& enPassants, u64& promotions) {
    if (depth <= 0) return 1;
    ScoredMove list[MAX_MOVES];
    const int count = generateMoves(list);
    u64 sum = 0;
    for (int i = 0; i < count; ++i) {
        const Move m = list[i].move;
        if (!makeMove(m)) continue;
        sum += perftStats(depth - 1, castles, captures, enPassants, promotions);
        const int flags = moveFlags(m);
        if (flags & MF_CAPTURE) ++captures;
        if (flags & MF_PROMOTION) ++promotions;
        if (flags & MF_EN_PASSANT) ++enPassants;
        if (flags & MF_CASTLE) ++castles;
        unmakeMove();
    }
    return sum;
}

u64 perftHashedThreads(int depth, int threads) {
    // Below three plies a count takes too little time to share out.
    if (threads <= 1 || depth < 3) return perftHashed(depth);
    const u64 stored = perftHashProbe(depth);
    if (stored != 0) return stored;
    checkPawnBits();
    ScoredMove list[MAX_MOVES];
    const int count = sideToMoveInCheck() ? checkedEvasions(list) : generateMoves(list);
    u64 counts[MAX_MOVES];
    countBelowEach(list, count, depth, threads, counts);
    u64 sum = 0;
    for (int i = 0; i < count; ++i)
        if (counts[i] != NOT_LEGAL) sum += counts[i];
    perftHashStore(depth, sum);
    return sum;
}

void perft(int depth, int threads) {
    if (!perftHashAlloc()) return;
    std::fputs("\n-----------------------\n depth   nodes \n-----------------------\n", stdout);
    for (int d = 1; d <= depth; ++d)
        std::printf("%6d   %llu\n", d, static_cast<ull>(perftHashedThreads(d, threads)));
    std::fputs("-----------------------\n", stdout);
    perftHashFree();
}

void divide(int depth, int threads) {
    if (depth <= 0) return;
    if (!perftHashAlloc()) return;
    ScoredMove list[MAX_MOVES];
    const int count = isInCheck(pos.side) ? checkedEvasions(list) : generateMoves(list);
    u64 total;
    int moves;
    printDivideRows(list, count, depth, threads, total, moves);
    std::fputs("\n\n", stdout);
    perftHashFree();
}

void pawnDivide(int depth) {
    if (depth <= 0) return;
    pawnHits = 0;
    pawnCollisions = 0;
    if (!perftHashAlloc()) return;
    ScoredMove list[MAX_MOVES];
    const int count = generateMoves(list);
    u64 total;
    int moves;
    printDivideRows(list, count, depth, 1, total, moves);
    std::printf("\nPawnHits: %d", pawnHits);
    std::printf("\nPawnCollisions: %d", pawnCollisions);
    std::fputs("\n\n", stdout);
    perftHashFree();
}

void xperft(int depth) {
    static const char* const DASHES =
        "--------------------------------------------------------------------\n";
    std::fputs("\n", stdout);
    std::fputs(DASHES, stdout);
    std::fputs(" depth           nodes     captures     e.p.    castles  promotions\n", stdout);
    std::fputs(DASHES, stdout);
    for (int d = 1; d <= depth; ++d) {
        u64 castles = 0, captures = 0, enPassants = 0, promotions = 0;
        const u64 nodes = perftStats(d, castles, captures, enPassants, promotions);
        std::printf("%6d %15llu %12llu %8llu %10llu %11llu\n", d, static_cast<ull>(nodes),
                    static_cast<ull>(captures), static_cast<ull>(enPassants), static_cast<ull>(castles),
                    static_cast<ull>(promotions));
    }
    std::fputs(DASHES, stdout);
}
