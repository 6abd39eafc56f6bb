#include "frontend/engine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/attack.h"
#include "board/fen.h"
#include "eval/pawn_hash.h"
#include "frontend/book.h"
#include "frontend/engine_options.h"
#include "frontend/search_host.h"
#include "frontend/search_settings.h"
#include "search/search_state.h"
#include "search/tt.h"

namespace {

constexpr int START_HASH_MB = 32;
constexpr int START_PAWN_HASH_MB = 16;

// The allocators fall back to halves down to 8 MB. When the pawn table can't
// be had beside the transposition table, the latter gives up half its room
// until both fit or it is at its smallest, so that whatever limit lets the
// engine start, every larger one does too.
void allocateStartTables() {
    ttAllocate(START_HASH_MB);
    pawnHashAllocate(START_PAWN_HASH_MB);
    while (pawnTable == nullptr && ttTable != nullptr && hashBytes / MB > TT_MIN_MB) {
        const int half = static_cast<int>(hashBytes / MB / 2);
        ttFree();
        ttAllocate(half);
        pawnHashAllocate(START_PAWN_HASH_MB);
    }
}

}  // namespace

void engineInit() {
    // Unbuffered input matters: the search polls the descriptor with select,
    // which cannot see lines already taken into a stream buffer.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);

    setStartPosition();

    allocateStartTables();
    if (ttTable == nullptr || pawnTable == nullptr) {
        std::fputs("not enough memory for the hash tables.\n", stdout);
        std::exit(EXIT_FAILURE);
    }

    searchSettings.timeBudgetMs = START_TIME_BUDGET_MS;
    searchSettings.noTimeLimit = 0;
    searchSettings.timeTargetMs = START_TIME_TARGET_MS;
    options.resetTimerOnPonderhit = 0;

    initDistanceTable();
    initDirectionTable();
    initAttackTable();

    searchStateReset(ss);

    bookOpen();
    installSearchHost();
}
