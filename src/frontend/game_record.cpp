/*
 * Keeps the global game record in step with the board. Moves made or undone elsewhere must be
 * reported here in order. A search is instead bracketed by hash keys, which reveal whether it
 * played a move.
 */
#include "frontend/game_record.h"

#include <cstring>
#include <ctime>

#include "board/fen.h"
#include "board/position.h"
#include "frontend/search_request.h"
#include "search/think.h"

GameRecord game{};

namespace {

// Ten characters and the terminator fill the 11-byte buffer exactly.
void writeToday(char* date) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr ||
        std::strftime(date, sizeof game.date, "%Y.%m.%d", &local) == 0)
        std::strcpy(date, "????.??.??");
}

}  // namespace

void gameStart(bool setUp) {
    writeFen(game.startFen);
    game.setUp = setUp;
    writeToday(game.date);
    game.moves.clear();
}

void gameMovePlayed(Move move, bool byEngine) { game.moves.push_back({move, byEngine}); }

void gameMoveTakenBack() {
    if (game.moves.empty()) {
        gameStart(true);
        return;
    }
    game.moves.pop_back();
}

void thinkAndRecord() {
    const u64 before = pos.hashKey;
    think(searchRequest());
    // The engine's move is the last one made, from the position it searched.
    if (pos.hashKey == before || pos.histCount == 0) return;
    const UndoRecord& last = pos.history[pos.histCount - 1];
    // An undo record holding the earlier key shows that this move was played from the searched
    // position.
    if (last.hashKey == before) gameMovePlayed(last.move, true);
}
