#include "frontend/engine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/attack.h"
#include "board/fen.h"
#include "eval/pawn_hash.h"
#include "frontend/book.h"
#include "frontend/settings.h"
#include "search/search_state.h"
#include "search/tt.h"

void engineInit() {
    // Unbuffered input matters: the search polls the descriptor with select,
    // which cannot see lines already taken into a stream buffer.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);

    setStartPosition();

    // The allocators fall back to smaller sizes; without even the smallest
    // table the engine cannot search at all.
    ttAllocate(32);
    pawnHashAllocate(16);
    if (ttTable == nullptr || pawnTable == nullptr) {
        std::fputs("not enough memory for the hash tables.\n", stdout);
        std::exit(EXIT_FAILURE);
    }

    settings.timeBudgetMs = 50000;
    settings.noTimeLimit = 0;
    settings.timeTargetMs = 30000;
    settings.resetTimerOnPonderhit = 0;
    settings.aspirationWindow = 20;

    initDistanceTable();
    initDirectionTable();
    initAttackTable();

    std::memset(&ss, 0, sizeof ss);

    bookOpen();
}
