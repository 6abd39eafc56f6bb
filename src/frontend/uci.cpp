#include "frontend/uci.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/settings.h"
#include "board/text.h"
#include "eval/pawn_hash.h"
#include "frontend/book.h"
#include "frontend/engine.h"
#include "frontend/number.h"
#include "frontend/quit.h"
#include "frontend/table_resize.h"
#include "frontend/time_alloc.h"
#include "search/uci_input.h"
#include "frontend/uci_line.h"
#include "moves/legal_move.h"
#include "moves/notation.h"
#include "search/search_state.h"
#include "search/think.h"
#include "search/tt.h"

namespace {

// Room for any move token; a longer token is no move.
constexpr std::size_t TOKEN_SIZE = 16;

// The text at offset characters after the start of a keyword found in the
// line, or the end of the line when that lies before the offset.
const char* after(const char* found, std::size_t offset) {
    const std::size_t length = std::strlen(found);
    return found + std::min(offset, length);
}

// Plays the move list from text on: tokens up to the next white space, any
// run of white space between them. The first token that is no move, or no
// legal move, ends the list; the moves before it stay played.
void playMoveList(const char* text) {
    const char* p = skipBlanks(text);
    while (*p != '\0') {
        std::size_t length = 0;
        while (p[length] != '\0' && !isBlank(p[length])) ++length;
        if (length >= TOKEN_SIZE) return;
        char token[TOKEN_SIZE];
        std::memcpy(token, p, length);
        token[length] = '\0';
        u32 move = 0;
        if (!textToMove(token, move) || !playMoveIfLegal(move)) return;
        p = skipBlanks(p + length);
    }
}

// "value true" / "value false" at offset after the start of an option name.
// Returns 1, 0, or -1 when the name is missing or neither value follows.
int optionFlag(const char* line, const char* name, std::size_t offset) {
    const char* found = std::strstr(line, name);
    if (found == nullptr) return -1;
    const char* value = after(found, offset);
    if (startsWith(value, "value true")) return 1;
    if (startsWith(value, "value false")) return 0;
    return -1;
}

}  // namespace

void uciCommand(const char* text) {
    // Every command is read from its tokens parted by single spaces.
    std::string spaced;
    spaceUciLine(text, spaced);
    const char* line = spaced.c_str();
    if (startsWith(line, "isready")) {
        std::fputs("readyok\n", stdout);
    } else if (startsWith(line, "quit")) {
        engineQuit();
    } else if (startsWith(line, "position")) {
        uciPosition(after(line, 9));
    } else if (startsWith(line, "ucinewgame")) {
        setStartPosition();
    } else if (startsWith(line, "setoption name Hash value")) {
        resizeHashTable(std::clamp(readLenient(after(line, 26)), 8, 1024));
    } else if (startsWith(line, "setoption name PawnHash value")) {
        resizePawnHashTable(std::clamp(readLenient(after(line, 30)), 8, 128));
    } else if (startsWith(line, "go")) {
        uciGo(after(line, 3));
    } else if (startsWith(line, "stop")) {
        ss.stop = true;
    }

    const int resetTimer = optionFlag(line, "Reset Timer On Ponderhit", 25);
    if (resetTimer >= 0) settings.resetTimerOnPonderhit = static_cast<u8>(resetTimer);
    const int ownBook = optionFlag(line, "OwnBook", 8);
    if (ownBook == 1) bookOpen();
    if (ownBook == 0) bookClose();
}

void uciIdentify() {
    std::printf("id name %s %s\n", ENGINE_NAME, ENGINE_VERSION);
    std::fputs(
        "id author Falvoren\n"
        "option name Hash type spin default 32 min 8 max 1024\n"
        "option name PawnHash type spin default 16 min 8 max 128\n"
        "option name Reset Timer On Ponderhit type check default false\n"
        "option name OwnBook type check default true\n"
        "option name Ponder type check default false\n"
        "uciok\n",
        stdout);
}

void uciLoop() {
    uciIdentify();
    settings.uciMode = 1;
    uciInputReset();
    std::string line;
    for (;;) {
        const LineRead read = readUciLine(uciInput, line);
        if (read == LineRead::End) engineQuit();
        // An over-long line is dropped whole rather than acted on in part.
        if (read == LineRead::TooLong) continue;
        uciCommand(line.c_str());
    }
}

void uciPosition(const char* args) {
    const char* startpos = std::strstr(args, "startpos");
    const char* fen = std::strstr(args, "fen");
    const char* moves = std::strstr(args, "moves");
    const char* moveList = moves != nullptr ? after(moves, 6) : nullptr;

    if (startpos != nullptr) {
        setPosition(START_FEN);
        if (moveList == nullptr) return;
        playMoveList(moveList);
    }
    if (fen != nullptr) {
        setPosition(after(fen, 4));
        if (moveList != nullptr) playMoveList(moveList);
    }
}

void uciGo(const char* args) {
    const bool ponder = std::strstr(args, "ponder") != nullptr;
    const bool infinite = std::strstr(args, "infinite") != nullptr;

    settings.maxDepth = 50;
    if (std::strstr(args, "depth") != nullptr) {
        goField(args, "depth", settings.maxDepth);
        settings.noTimeLimit = 1;
        settings.waitForStop = 0;
        think();
        return;
    }

    settings.fixedTime = 0;
    const GoClock clock = readGoClock(args, pos.side);
    settings.noTimeLimit = (ponder || infinite) ? 1 : 0;
    settings.waitForStop = settings.noTimeLimit;

    const TimeLimits limits = uciTimeLimits(clock, settings.timeTargetMs);
    settings.timeBudgetMs = limits.budgetMs;
    settings.timeTargetMs = limits.targetMs;
    if (limits.fixedTime) settings.fixedTime = 1;

    think();
}
