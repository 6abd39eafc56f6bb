#include "frontend/uci.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/text.h"
#include "eval/pawn_hash.h"
#include "frontend/book.h"
#include "frontend/engine.h"
#include "frontend/engine_options.h"
#include "frontend/go_fields.h"
#include "frontend/input/line_input.h"
#include "frontend/number.h"
#include "frontend/protocol.h"
#include "frontend/quit.h"
#include "frontend/report/wdl_figures.h"
#include "frontend/search_request.h"
#include "frontend/search_settings.h"
#include "frontend/table_resize.h"
#include "frontend/tablebase_root.h"
#include "frontend/time_alloc.h"
#include "frontend/uci_line.h"
#include "frontend/uci_option.h"
#include "moves/legal_move.h"
#include "moves/notation.h"
#include "search/limits.h"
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
        Move move = 0;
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

// The word begins the text and ends at a blank or the end of the text.
bool startsWithWord(const char* text, const char* word) {
    const std::size_t n = std::strlen(word);
    return std::strncmp(text, word, n) == 0 && (text[n] == '\0' || isBlank(text[n]));
}

// The moves after "searchmoves", up to the next field: only legal moves of the
// position, each once; unknown or illegal ones are left out.
void readSearchMoves(const char* args, SearchLimits& limits) {
    limits.rootMoveCount = 0;
    const char* found = std::strstr(args, "searchmoves");
    if (found == nullptr) return;
    const char* p = skipBlanks(found + std::strlen("searchmoves"));
    while (*p != '\0') {
        std::size_t length = 0;
        while (p[length] != '\0' && !isBlank(p[length])) ++length;
        if (length < TOKEN_SIZE) {
            char token[TOKEN_SIZE];
            std::memcpy(token, p, length);
            token[length] = '\0';
            if (isGoKeyword(token)) return;
            Move move = 0;
            const Move legal = textToMove(token, move) ? legalMatch(move) : 0;
            bool skip = legal == 0;
            for (int i = 0; i < limits.rootMoveCount && !skip; ++i) skip = limits.rootMoves[i] == legal;
            if (!skip && limits.rootMoveCount < MAX_MOVES) limits.rootMoves[limits.rootMoveCount++] = legal;
        }
        p = skipBlanks(p + length);
    }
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
    } else if (startsWithWord(line, "setoption")) {
        uciSetOption(after(line, 9));
        return;
    } else if (startsWith(line, "go")) {
        uciGo(after(line, 3));
    } else if (startsWith(line, "stop")) {
        ss.stop = true;
    }

    const int resetTimer = optionFlag(line, "Reset Timer On Ponderhit", 25);
    if (resetTimer >= 0) options.resetTimerOnPonderhit = static_cast<u8>(resetTimer);
    const int ownBook = optionFlag(line, "OwnBook", 8);
    if (ownBook >= 0) bookSwitch(ownBook == 1);
}

void uciIdentify() {
    std::printf("id name %s %s\n", ENGINE_NAME, ENGINE_VERSION);
    std::fputs("id author Falvoren\n", stdout);
    printUciOptions();
    std::fputs("uciok\n", stdout);
}

void uciLoop() {
    uciIdentify();
    uciMode = true;
    std::string line;
    for (;;) {
        const LineRead read = readInputLine(lineInput, line);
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
        // A refused FEN leaves the position as it was; the move list is still
        // tried on it.
        if (!setPosition(after(fen, 4))) {
            char kept[FEN_BUFFER_SIZE];
            writeFen(kept);
            std::printf("info string FEN refused, the position stays %s\n", kept);
        }
        if (moveList != nullptr) playMoveList(moveList);
    }
}

void uciGo(const char* args) {
    const bool ponder = std::strstr(args, "ponder") != nullptr;
    const bool infinite = std::strstr(args, "infinite") != nullptr;

    // A count field that is there but sets no limit gets the smallest search, one
    // iteration, whatever the other fields say.
    const LimitField depth = readLimitField(args, "depth");
    const LimitField nodes = readLimitField(args, "nodes");
    const LimitField mate = readLimitField(args, "mate");
    bool smallest = reportNoLimit("depth", depth);
    smallest = reportNoLimit("nodes", nodes) || smallest;
    smallest = reportNoLimit("mate", mate) || smallest;
    const bool depthLimit = depth.read != LimitRead::Absent;
    const bool nodeLimit = nodes.read != LimitRead::Absent;
    const bool mateLimit = mate.read != LimitRead::Absent;

    searchSettings.maxDepth = 50;
    if (depth.read == LimitRead::Positive) searchSettings.maxDepth = countAsInt(depth.value);
    if (smallest) searchSettings.maxDepth = 1;

    const GoClock clock = readGoClock(args, pos.side);
    // A clock field named at all, even with a value that can't be read, puts the
    // search on the clock (an unreadable time counts as none left).
    const bool anyClock = std::strstr(args, "wtime") != nullptr || std::strstr(args, "btime") != nullptr;
    const bool moveTime = std::strstr(args, "movetime") != nullptr;
    const bool timed = anyClock || moveTime;
    // Only a game on a clock may answer from the book: analysis asks for a search.
    const bool bookAllowed = anyClock && !moveTime && !ponder && !infinite && !depthLimit && !nodeLimit &&
                             !mateLimit && std::strstr(args, "searchmoves") == nullptr;

    bool waitForStop = false;
    u32 pollNodes = NODES_PER_POLL;
    if (!timed && !ponder && !infinite) {
        // Depth, nodes or mate alone bound the search; with none of them it runs
        // until "stop", as "infinite" does. The clock fields stay as they were.
        searchSettings.noTimeLimit = 1;
        waitForStop = !depthLimit && !nodeLimit && !mateLimit;
    } else {
        searchSettings.fixedTime = 0;
        searchSettings.noTimeLimit = (ponder || infinite) ? 1 : 0;
        waitForStop = searchSettings.noTimeLimit != 0;
        const TimeLimits clockLimits =
            uciTimeLimits(clock, searchSettings.timeTargetMs, options.moveOverheadMs);
        searchSettings.timeBudgetMs = clockLimits.budgetMs;
        searchSettings.timeTargetMs = clockLimits.targetMs;
        if (clockLimits.fixedTime) searchSettings.fixedTime = 1;
        pollNodes = clockLimits.pollNodes;
    }

    SearchLimits limits = searchRequest();
    limits.pollNodes = pollNodes;
    limits.waitForStop = waitForStop;
    limits.bookAllowed = limits.bookAllowed && bookAllowed;
    if (nodes.read == LimitRead::Positive) limits.nodes = nodes.value;
    if (mate.read == LimitRead::Positive) limits.mateMoves = countAsInt(mate.value);
    // "ponderhit" turns a ponder search into the search the other fields ask for;
    // with "infinite" that is still a search until "stop", so it changes nothing.
    limits.ponder = ponder && !infinite;
    readSearchMoves(args, limits);
    keepTablebaseRootMoves(limits);
    if (options.showWdl) wdlFiguresNewSearch();
    think(limits);
}
