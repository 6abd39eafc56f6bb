// What the tablebases cost the search: middlegame bench positions searched to a
// fixed depth without tables and with the test tables loaded (their nodes per
// second should be the same within 2%: the search only tests whether a position
// has few enough men), and 4-man endings searched without and with the tables.
//
//   build/bench/tablebase_bench [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <string>

#include "bench_setup.h"
#include "board/attack.h"
#include "board/fen.h"
#include "eval/pawn_hash.h"
#include "frontend/bench.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/tablebase/tablebase.h"
#include "search/think.h"
#include "search/tt.h"

namespace {

std::string testTables() {
    const std::string file = __FILE__;  // .../bench/tablebase_bench.cpp
    return file.substr(0, file.rfind("/bench/")) + "/tests/data/syzygy";
}

// A search of fen to `plies` from cleared tables, its nodes added to nodes.
void searchOnce(const char* fen, int plies, u64& nodes) {
    ttClear();
    pawnHashClear();
    searchStateReset(ss);
    ss.outputOff = true;
    setPosition(fen);
    prepareSearch();
    u64 total = 0;
    runIterations(plies, total);
    nodes += total;
}

// Arguments: the bench position, the depth, and 1 to search with the tables loaded.
void BM_MiddlegameTables(benchmark::State& state) {
    benchSearchSetUp();
    tbLoad(state.range(2) != 0 ? testTables() : "");
    const char* fen = BENCH_POSITIONS[state.range(0)];
    u64 nodes = 0;
    for (auto _ : state) searchOnce(fen, static_cast<int>(state.range(1)), nodes);
    state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    tbLoad("");
}
BENCHMARK(BM_MiddlegameTables)
    ->Args({7, 7, 0})
    ->Args({7, 7, 1})
    ->Args({10, 7, 0})
    ->Args({10, 7, 1})
    ->Args({15, 7, 0})
    ->Args({15, 7, 1})
    ->Unit(benchmark::kMillisecond);

// 4-man endings of the test tables.
constexpr const char* ENDINGS[] = {
    "8/8/8/3p4/4P3/8/8/K6k w - - 0 1",
    "4k3/8/8/8/8/8/1r6/4K2Q w - - 0 1",
    "8/8/3k4/8/3P4/3K4/8/8 w - - 0 1",
};

// Arguments: the ending, and 1 to search it with the tables loaded.
void BM_EndingTables(benchmark::State& state) {
    benchSearchSetUp();
    tbLoad(state.range(1) != 0 ? testTables() : "");
    u64 nodes = 0;
    for (auto _ : state) searchOnce(ENDINGS[state.range(0)], 12, nodes);
    state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    tbLoad("");
}
BENCHMARK(BM_EndingTables)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
