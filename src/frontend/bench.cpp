/*
 * Runs the engine's normal search over a fixed list of positions and reports nodes and speed.
 * runBench borrows the global state the engine plays with: it saves the position, search state,
 * limits, table mask and generation, puts known values in their place, and restores them after the
 * loop. Each position goes through setPosition, prepareSearch and runIterations in that order.
 */
#include "frontend/bench.h"

#include <cstdio>
#include <cstring>

#include "board/fen.h"
#include "board/position.h"
#include "eval/pawn_hash.h"
#include "search/checkpoint.h"
#include "search/clock/clock.h"
#include "search/limits.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/think.h"
#include "search/tt.h"

const char* const BENCH_POSITIONS[] = {
    // Openings
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4",
    "rnbq1rk1/ppp1ppbp/3p1np1/8/2PPP3/2N2N2/PP3PPP/R1BQKB1R w KQ - 1 6",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "r3k2r/pppq1ppp/2npbn2/2b1p3/2B1P3/2NPBN2/PPPQ1PPP/R3K2R w KQkq - 4 8",
    // Middlegames
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
    "1k1r4/pp1b1R2/3q2pp/4p3/2B5/4Q3/PPP2B2/2K5 b - - 0 1",
    "3r1k2/4npp1/1ppr3p/p6P/P2PPPP1/1NR5/5K2/2R5 w - - 0 1",
    "2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - - 0 1",
    "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - 0 1",
    "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq - 0 1",
    // Mates, checks and tactics
    "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
    "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 10",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "4k3/8/8/8/8/8/4r3/4K3 w - - 0 1",
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
    "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1",
    "8/8/8/4k3/8/8/8/1Q2K3 w - - 0 1",
    // Promotions
    "8/P7/8/8/8/8/7p/K6k w - - 0 1",
    "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1",
    "8/1P6/8/8/8/8/k1K5/8 w - - 0 1",
    "8/8/8/8/8/2k5/5p2/3K4 b - - 0 1",
    // Endgames
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
    "8/8/8/8/4k3/8/8/R3K3 w - - 0 1",
    "1K1k4/1P6/8/8/8/8/r7/2R5 w - - 0 1",
    "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
    "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - 0 1",
    "8/5k2/4b3/2p5/2P1B3/5K2/8/8 w - - 0 1",
    "8/6k1/5p2/4n3/3N4/5PK1/8/8 w - - 0 1",
    "4r3/pp3kpp/2p5/8/3P4/6P1/PP3PKP/4R3 w - - 0 1",
    "3k4/8/8/8/8/8/1r6/K1Q5 w - - 0 1",
    "8/5pk1/8/8/8/8/1P6/K7 w - - 0 1",
};

// Counted here because sizeof needs the complete array; the header declares it without a length.
const int BENCH_POSITION_COUNT = static_cast<int>(sizeof BENCH_POSITIONS / sizeof BENCH_POSITIONS[0]);

namespace {

// The bench always indexes the table as an 8 MB one (every table is at least that
// large), so its count does not depend on the hash size.
constexpr i64 BENCH_HASH_BYTES = 8 * MB;

// Copies kept while the bench runs; static, they are too large for the stack.
Position savedPosition;
SearchState savedSearchState;

}  // namespace

u64 runBench(int depth) {
    savedPosition = pos;
    savedSearchState = ss;
    const SearchLimits savedLimits = activeLimits;
    // The generation and the mask live outside ss and activeLimits, so they need copies of their
    // own.
    const int savedGeneration = ttGeneration;
    const i64 savedEntryMask = hashEntryMask;

    // A console search to the depth, off the clock, with no book.
    activeLimits = SearchLimits{};
    activeLimits.noTimeLimit = true;
    activeLimits.maxDepth = depth;
    // With MB as 2^20 bytes this is (131072 - 1) * 4 = 524284. Its two low bits are zero, so a
    // masked index is a multiple of 4.
    hashEntryMask = (BENCH_HASH_BYTES / 64 - 1) * 4;
    // The tables are cleared here and not by the loop below, so what one position stored can serve
    // the next, and the order of the list can change the count.
    ttClear();
    pawnHashClear();
    searchStateReset(ss);
    // A fixed generation gives the first search the same starting value in every run, however many
    // searches came before.
    ttGeneration = 1;
    ss.outputOff = true;
    checkpointsOff = true;

    const i32 startMs = nowMs();
    u64 total = 0;
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i) {
        // A position that setPosition refuses is skipped and adds nothing to the total.
        if (!setPosition(BENCH_POSITIONS[i])) continue;
        prepareSearch();
        searchStartMs = nowMs();
        u64 nodes = 0;
        runIterations(depth, nodes);
        total += nodes;
    }
    // Read before the state is restored, so that clearing the tables again is not counted as
    // search time.
    const i32 ms = elapsedMs(startMs);

    ss.outputOff = false;
    checkpointsOff = false;
    pos = savedPosition;
    ss = savedSearchState;
    activeLimits = savedLimits;
    hashEntryMask = savedEntryMask;
    // The bench placed its entries with its own mask; under the restored one the same position may
    // belong to another index.
    ttClear();
    pawnHashClear();
    ttGeneration = savedGeneration;

    // For example 2000000 nodes in 400 ms give 2000000 * 1000 / 400 = 5000000. A run too short to
    // measure prints 0 instead of dividing by zero.
    const u64 nps = ms > 0 ? total * 1000 / static_cast<u64>(ms) : 0;
    std::printf("%llu nodes %llu nps\n", static_cast<unsigned long long>(total),
                static_cast<unsigned long long>(nps));
    return total;
}
