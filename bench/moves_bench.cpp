// Move generation, make and unmake, attack tests, the legal-move count and
// hashed perft, on a few positions of different character.
#include <benchmark/benchmark.h>

#include "board/attack.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "moves/movegen.h"
#include "moves/perft.h"

namespace {

const char* const POSITIONS[] = {
    START_FEN,
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
};
constexpr int POSITION_COUNT = sizeof(POSITIONS) / sizeof(POSITIONS[0]);

void setUp(int index) {
    static bool ready = false;
    if (!ready) {
        ensureAttackTables();
        ready = true;
    }
    setPosition(POSITIONS[index]);
}

void BM_GenerateMoves(benchmark::State& state) {
    setUp(static_cast<int>(state.range(0)));
    ScoredMove list[MAX_MOVES];
    int count = 0;
    for (auto _ : state) {
        count = generateMoves(list);
        benchmark::DoNotOptimize(list);
    }
    state.counters["moves"] = count;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_GenerateMoves)->DenseRange(0, POSITION_COUNT - 1);

void BM_GenerateCaptures(benchmark::State& state) {
    setUp(static_cast<int>(state.range(0)));
    ScoredMove list[MAX_MOVES];
    for (auto _ : state) {
        benchmark::DoNotOptimize(generateCaptures(list));
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_GenerateCaptures)->DenseRange(0, POSITION_COUNT - 1);

// Every generated move made and unmade (refused ones included), per move.
void BM_MakeUnmake(benchmark::State& state) {
    setUp(static_cast<int>(state.range(0)));
    ScoredMove list[MAX_MOVES];
    const int count = generateMoves(list);
    for (auto _ : state)
        for (int i = 0; i < count; ++i)
            if (makeMove(list[i].move)) unmakeMove();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_MakeUnmake)->DenseRange(0, POSITION_COUNT - 1);

// isAttacked on every square by the side not to move.
void BM_IsAttacked(benchmark::State& state) {
    setUp(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (int sq = 0; sq < 120; ++sq)
            if (isValidSquare(sq)) benchmark::DoNotOptimize(isAttacked(sq, pos.xside));
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_IsAttacked)->DenseRange(0, POSITION_COUNT - 1);

// Hashed perft from an empty table, as the perft command runs it; leaves per second.
void BM_PerftHashed(benchmark::State& state) {
    setUp(static_cast<int>(state.range(0)));
    const int depth = static_cast<int>(state.range(1));
    u64 nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        perftHashAlloc();
        state.ResumeTiming();
        nodes += perftHashed(depth);
        state.PauseTiming();
        perftHashFree();
        state.ResumeTiming();
    }
    state.counters["leaves/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PerftHashed)->Args({0, 5})->Args({1, 4})->Args({2, 4})->Unit(benchmark::kMillisecond);

}  // namespace
