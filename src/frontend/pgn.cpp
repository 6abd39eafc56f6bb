#include "frontend/pgn.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/variant.h"
#include "frontend/engine.h"
#include "frontend/game_end.h"
#include "frontend/game_record.h"
#include "frontend/pgn_text.h"
#include "moves/san_write.h"

namespace {

constexpr const char* PLAYER_NAME = "Player";

// The position the game is replayed on is the global one; the board as it
// stands is kept here meanwhile (static, it is too large for the stack).
Position savedPosition;

const char* resultText(GameEnd end, int sideToMove) {
    switch (end) {
        case GameEnd::None:
            return "*";
        case GameEnd::Checkmate:
            return sideToMove == WHITE ? "0-1" : "1-0";
        default:
            return "1/2-1/2";
    }
}

// Cuts the file back to its old size after a write cut short (a full disk), so
// that no half game is left behind; nothing more can be done if that fails too.
bool truncateTo(int fd, off_t size) { return ftruncate(fd, size) == 0; }

}  // namespace

std::string gamePgn() {
    savedPosition = pos;
    setPosition(game.startFen[0] != '\0' ? game.startFen : START_FEN);

    std::string movetext;
    std::size_t lineLength = 0;
    std::vector<u64> earlierKeys;
    bool engineMoved[2] = {false, false};
    bool first = true;
    for (const GameMove& played : game.moves) {
        char san[SAN_BUFFER_SIZE];
        moveToSan(played.move, san);
        const int side = pos.side;
        const u64 key = pos.hashKey;
        const i32 number = pos.moveNumber;
        // The undo stack is kept short as the console keeps it, so that a game of
        // any length is replayed whole.
        compactHistory();
        if (!makeMove(played.move)) break;
        earlierKeys.push_back(key);
        if (played.byEngine) engineMoved[side] = true;
        if (side == WHITE || first) {
            addToken(movetext, lineLength, std::to_string(number) + (side == WHITE ? "." : "..."));
        }
        addToken(movetext, lineLength, san);
        first = false;
    }
    const char* result = resultText(gameEnd(earlierKeys), pos.side);
    addToken(movetext, lineLength, result);
    pos = savedPosition;

    std::string text;
    addTag(text, "Event", "Quolm console game");
    addTag(text, "Site", "?");
    addTag(text, "Date", game.date);
    addTag(text, "Round", "-");
    addTag(text, "White", engineMoved[WHITE] ? ENGINE_NAME : PLAYER_NAME);
    addTag(text, "Black", engineMoved[BLACK] ? ENGINE_NAME : PLAYER_NAME);
    addTag(text, "Result", result);
    // A reader must know that castling follows the Chess960 rule (and where the
    // rooks of a set-up position stand).
    if (chess960Mode) addTag(text, "Variant", "Chess960");
    if (game.setUp) {
        addTag(text, "SetUp", "1");
        addTag(text, "FEN", game.startFen);
    }
    text += '\n';
    text += movetext;
    text += "\n\n";
    return text;
}

bool appendGamePgn(const char* path) {
    const std::string text = gamePgn();
    // No wait at the open for the reader of a FIFO; only a regular file is written.
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool whole = written == text.size();
    if (!whole) truncateTo(fd, info.st_size);
    const bool closed = close(fd) == 0;
    return whole && closed;
}
