// Search speed: the fixed-depth search of the bench positions one at a time,
// the transposition-table probe and store, the exchange evaluation of losing
// captures, and the ordering of a full move list.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_setup.h"
#include "board/attack.h"
#include "board/fen.h"
#include "board/position.h"
#include "eval/pawn_hash.h"
#include "frontend/bench.h"
#include "moves/movegen.h"
#include "search/checkpoint.h"
#include "search/limits.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/think.h"
#include "search/tt.h"

namespace {

// One bench position searched to a fixed depth from cleared tables; reports nodes per second.
void BM_SearchPosition(benchmark::State& state) {
    benchSearchSetUp();
    const char* fen = BENCH_POSITIONS[state.range(0)];
    u64 nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ttClear();
        pawnHashClear();
        searchStateReset(ss);
        setPosition(fen);
        prepareSearch();
        state.ResumeTiming();
        u64 total = 0;
        runIterations(static_cast<int>(state.range(1)), total);
        nodes += total;
    }
    state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SearchPosition)
    ->Args({0, 7})
    ->Args({7, 6})
    ->Args({10, 7})
    ->Args({30, 9})
    ->Unit(benchmark::kMillisecond);

void BM_TableProbe(benchmark::State& state) {
    benchSearchSetUp();
    u64 key = 0x9E3779B97F4A7C15ULL;
    for (auto _ : state) {
        key = key * 6364136223846793005ULL + 1442695040888963407ULL;
        pos.hashKey = key;
        benchmark::DoNotOptimize(ttFind());
    }
}
BENCHMARK(BM_TableProbe);

void BM_TableStore(benchmark::State& state) {
    benchSearchSetUp();
    u64 key = 0x9E3779B97F4A7C15ULL;
    for (auto _ : state) {
        key = key * 6364136223846793005ULL + 1442695040888963407ULL;
        pos.hashKey = key;
        ttStore(8, 17, BOUND_EXACT, 0x3414);
    }
}
BENCHMARK(BM_TableStore);

// Scores every capture of a crowded position with the quiescence scorer, which
// runs the exchange evaluation on the losing ones.
void BM_ScoreCaptures(benchmark::State& state) {
    benchSearchSetUp();
    setPosition("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    ScoredMove list[MAX_MOVES];
    const int n = generateCaptures(list);
    for (auto _ : state) {
        scoreCaptures(list, n);
        benchmark::DoNotOptimize(list[0].score);
    }
}
BENCHMARK(BM_ScoreCaptures);

void BM_OrderAllMoves(benchmark::State& state) {
    benchSearchSetUp();
    setPosition("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    ScoredMove list[MAX_MOVES];
    const int n = generateMoves(list);
    for (auto _ : state) {
        ScoredMove work[MAX_MOVES];
        std::memcpy(work, list, sizeof(ScoredMove) * n);
        scoreMoves(work, n, 0);
        for (int i = 0; i < n; ++i) pickNextMove(work, n, i);
        benchmark::DoNotOptimize(work[n - 1].score);
    }
}
BENCHMARK(BM_OrderAllMoves);

}  // namespace
