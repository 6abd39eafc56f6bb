// The harness shared by the fuzz targets that drive the whole engine; see
// fuzz_support.h for what it provides.
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/text.h"
#include "eval/pawn_hash.h"
#include "frontend/book.h"
#include "frontend/command_table.h"
#include "frontend/console.h"
#include "frontend/engine.h"
#include "frontend/engine_options.h"
#include "frontend/game_record.h"
#include "frontend/number.h"
#include "frontend/protocol.h"
#include "frontend/quit.h"
#include "frontend/search_settings.h"
#include "frontend/thread_count.h"
#include "fuzz/fuzz_check.h"
#include "moves/movegen.h"
#include "moves/notation.h"
#include "moves/perft.h"
#include "search/search_state.h"
#include "search/tt.h"

u64 fuzzNodeBudget = 16384;
int fuzzPollBudget = 6;
bool fuzzCheckMoveReplies = true;

namespace {

constexpr int TABLE_MB = 8;
// Lines the console reads at a time (its 512-byte buffer).
constexpr std::size_t CONSOLE_PIECE = 511;
// What a pipe holds without a reader.
constexpr std::size_t INPUT_LIMIT = 60000;

std::string workDir;
std::string fuzzerDir;
bool started = false;
// The protocol mode, options and search settings at start-up.
bool startUciMode = false;
EngineOptions startOptions{};
SearchSettings startSettings{};
u64 fakeMicros = 0;
int inputWriter = -1;
int pollsThisInput = 0;

// --- standard output ---------------------------------------------------------

std::string output;
std::size_t scanned = 0;      // output before this index has been checked for moves
std::size_t lineScanned = 0;  // output before this index has been checked line by line

// The legal move of the current position that the coordinate text names, or 0.
u32 legalMoveOf(const char* text) {
    u32 move = 0;
    if (!textToMove(text, move)) return 0;
    ScoredMove list[MAX_MOVES];
    const int count = generateMoves(list);
    static Position saved;
    saved = pos;  // make and unmake may reorder the piece lists; the engine must not see that
    u32 found = 0;
    for (int i = 0; i < count && found == 0; ++i)
        if ((list[i].move & 0xFF00FFFFu) == (move & 0xFF00FFFFu) && makeMove(list[i].move))
            found = list[i].move;
    pos = saved;
    return found;
}

// Coordinate texts compared as the engine may print them: the promotion
// letter in either case.
bool sameMoveText(const std::string& a, const char* b) {
    const std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The move on top of the undo stack as text ("" when there is none).
std::string lastPlayed() {
    char played[8] = "";
    if (pos.histCount > 0) moveText(pos.history[pos.histCount - 1].move, played);
    return played;
}

// The token starting at i, if it is complete (ended by a space or a line feed).
bool tokenAt(std::size_t i, std::string& token, std::size_t& end) {
    end = output.find_first_of(" \n", i);
    if (end == std::string::npos) return false;
    token = output.substr(i, end - i);
    return true;
}

// "bestmove X [ponder Y]": X legal in the position it is sent for ("0000" only
// when there is no legal move), Y legal after X. In UCI mode the board is the
// searched position while the reply is printed, or, for a book move, that
// position with the move played.
bool checkBestMove(std::size_t at) {
    std::string best, ponder;
    std::size_t end = 0;
    if (!tokenAt(at + 9, best, end)) return false;
    if (output[end] == ' ') {
        const std::size_t next = end + 1;
        const std::string rest = output.substr(next, 7);
        if (rest.size() < 7 && std::string("ponder ").compare(0, rest.size(), rest) == 0 &&
            output.find('\n', next) == std::string::npos)
            return false;  // the ponder move may still come
        if (rest == "ponder ") {
            if (!tokenAt(next + 7, ponder, end)) return false;
        }
    }
    // A book move is printed while it stands on the board: then the searched
    // position is the one before it.
    static Position saved;
    saved = pos;
    if (best != "0000" && legalMoveOf(best.c_str()) == 0 && sameMoveText(best, lastPlayed().c_str()))
        unmakeMove();

    if (best == "0000") {
        fuzzExpect(fuzzLegalMoveCount() == 0, "bestmove 0000 in a position with legal moves");
    } else {
        const u32 move = legalMoveOf(best.c_str());
        fuzzExpect(move != 0 && best.size() <= 5, "bestmove is no legal move", best.c_str());
        if (!ponder.empty()) {
            makeMove(move);
            const bool legal = legalMoveOf(ponder.c_str()) != 0 && ponder.size() <= 5;
            fuzzExpect(legal, "the ponder move is no legal move after the best move", ponder.c_str());
        }
    }
    pos = saved;
    scanned = end;
    return true;
}

// Console "move X": X is the move now on top of the undo stack, unless the
// side had no legal move (the report then names a stale move and plays nothing).
bool checkConsoleMove(std::size_t at) {
    std::string text;
    std::size_t end = 0;
    if (!tokenAt(at + 6, text, end)) return false;
    if (!sameMoveText(text, lastPlayed().c_str())) {
        // Nothing was played: then the searched position (still on the board) has no legal move.
        fuzzExpect(fuzzLegalMoveCount() == 0, "the console printed a move it did not play", text.c_str());
    }
    scanned = end;
    return true;
}

void checkMoves() {
    if (!fuzzCheckMoveReplies) {
        scanned = output.size();
        return;
    }
    for (;;) {
        const bool uci = uciMode;
        const std::size_t at = output.find(uci ? "bestmove " : "\nmove ", scanned);
        if (at == std::string::npos) {
            // Keep the tail that may begin a pattern.
            scanned = output.size() > 9 ? output.size() - 9 : 0;
            return;
        }
        // A reply starts its line; the same word inside another line (an echo of
        // the input in an info string) is text.
        if (uci && at > 0 && output[at - 1] != '\n') {
            scanned = at + 1;
            continue;
        }
        if (!(uci ? checkBestMove(at) : checkConsoleMove(at))) {
            scanned = at;  // wait for the rest of the line
            return;
        }
    }
}

// The number after a word of an info line, if the word is there.
bool infoNumber(const std::string& line, const char* word, long long& value) {
    const std::string key = std::string(" ") + word + " ";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return false;
    value = std::strtoll(line.c_str() + at + key.size(), nullptr, 10);
    return true;
}

// A UCI info line: numbers in their ranges, the current move the one just
// played at the root, every move of the principal variation legal in turn
// (the root position is on the board while the line is printed).
void checkInfo(const std::string& line) {
    long long v = 0;
    const char* text = line.c_str();
    if (infoNumber(line, "hashfull", v)) fuzzExpect(v >= 0 && v <= 1000, "hashfull out of 0..1000", text);
    // Depth 0: a move played without a search (from the book, or a search stopped
    // before its first move was done), or no move at all.
    if (infoNumber(line, "depth", v)) fuzzExpect(v >= 0 && v < 128, "info depth out of range", text);
    if (infoNumber(line, "seldepth", v)) fuzzExpect(v >= 0 && v < 256, "info seldepth out of range", text);
    if (infoNumber(line, "cp", v)) fuzzExpect(v > -10000 && v < 10000, "score cp out of range", text);
    // Mate 0 only for the side to move that is mated, and then with no line.
    if (infoNumber(line, "mate", v))
        fuzzExpect((v != 0 || line.find(" pv ") == std::string::npos) && v > -100 && v < 100,
                   "score mate out of range", text);
    if (infoNumber(line, "currmovenumber", v)) fuzzExpect(v >= 1 && v <= MAX_MOVES, "currmovenumber", text);

    const std::size_t current = line.find(" currmove ");
    if (current != std::string::npos) {
        const std::string move = line.substr(current + 10, line.find(' ', current + 10) - current - 10);
        fuzzExpect(sameMoveText(move, lastPlayed().c_str()), "currmove is not the root move being searched",
                   text);
    }

    const std::size_t pv = line.find(" pv ");
    if (pv == std::string::npos) return;
    static Position saved;
    saved = pos;
    std::size_t i = pv + 4;
    while (i < line.size()) {
        std::size_t end = line.find(' ', i);
        if (end == std::string::npos) end = line.size();
        const std::string move = line.substr(i, end - i);
        i = end + 1;
        if (move.empty()) continue;
        const u32 m = legalMoveOf(move.c_str());
        if (m == 0 || move.size() > 5) {
            pos = saved;
            fuzzFail("a move of the principal variation is illegal", text);
        }
        makeMove(m);
    }
    pos = saved;
}

void checkLines() {
    if (!uciMode) {
        lineScanned = output.size();
        return;
    }
    for (;;) {
        const std::size_t end = output.find('\n', lineScanned);
        if (end == std::string::npos) return;
        const std::string line = output.substr(lineScanned, end - lineScanned);
        lineScanned = end + 1;
        // Whatever follows "string" is free text (an option name the engine
        // echoes, say), not fields of the line.
        if (line.compare(0, 5, "info ") == 0) checkInfo(line.substr(0, line.find(" string ")));
    }
}

ssize_t writeOutput(void*, const char* buffer, size_t size) {
    output.append(buffer, size);
    checkMoves();
    checkLines();
    // A long run keeps only what is still to be checked and read.
    constexpr std::size_t LIMIT = 1 << 20;
    if (output.size() > LIMIT) {
        const std::size_t drop = std::min({scanned, lineScanned, output.size() - LIMIT / 2});
        output.erase(0, drop);
        scanned -= drop;
        lineScanned -= drop;
    }
    return static_cast<ssize_t>(size);
}

// --- standard input ------------------------------------------------------------

void useAsInput(int readEnd) {
    if (dup2(readEnd, STDIN_FILENO) < 0) fuzzFail("dup2 of the input pipe failed");
    close(readEnd);
    std::clearerr(stdin);
}

void closeWriter() {
    if (inputWriter >= 0) close(inputWriter);
    inputWriter = -1;
}

void removeWorkDir() {
    std::error_code ignored;
    if (!workDir.empty()) std::filesystem::remove_all(workDir, ignored);
}

}  // namespace

// --- the platform as the engine sees it --------------------------------------

// A clock that moves 1 ms each time it is read: searches see time pass, and a
// run does the same thing every time.
extern "C" int gettimeofday(struct timeval* __restrict tv, void* __restrict) noexcept {
    fakeMicros += 1000;
    tv->tv_sec = static_cast<time_t>(fakeMicros / 1000000);
    tv->tv_usec = static_cast<suseconds_t>(fakeMicros % 1000000);
    return 0;
}

// The readiness test of the input poll. Past the node budget of a search, or
// the poll budget of the input, the running search is stopped, as an expired
// clock would stop it.
extern "C" int select(int nfds, fd_set* __restrict readable, fd_set* __restrict writable,
                      fd_set* __restrict failed, struct timeval* __restrict timeout) {
    if (ss.nodes >= fuzzNodeBudget || ++pollsThisInput > fuzzPollBudget) ss.stop = true;
    std::vector<pollfd> fds;
    for (int fd = 0; fd < nfds; ++fd) {
        short events = 0;
        if (readable && FD_ISSET(fd, readable)) events |= POLLIN;
        if (writable && FD_ISSET(fd, writable)) events |= POLLOUT;
        if (events != 0 || (failed && FD_ISSET(fd, failed))) fds.push_back({fd, events, 0});
    }
    const int ms = timeout ? static_cast<int>(timeout->tv_sec * 1000 + timeout->tv_usec / 1000) : -1;
    const int n = poll(fds.data(), fds.size(), ms);
    if (n < 0) return n;
    if (readable) FD_ZERO(readable);
    if (writable) FD_ZERO(writable);
    if (failed) FD_ZERO(failed);
    int ready = 0;
    for (const pollfd& p : fds) {
        if (p.revents & (POLLIN | POLLHUP)) {
            if (readable) FD_SET(p.fd, readable);
            ++ready;
        }
        if ((p.revents & POLLOUT) && writable) {
            FD_SET(p.fd, writable);
            ++ready;
        }
        if ((p.revents & POLLERR) && failed) {
            FD_SET(p.fd, failed);
            ++ready;
        }
    }
    return ready;
}

// The engine's exit, as the harness needs it: the run ends, the process goes on.
void engineQuit() {
    bookClose();
    throw EngineQuit{};
}

// --- the harness ------------------------------------------------------------------

namespace {

void enterWorkDir() {
    if (chdir(workDir.c_str()) != 0) fuzzFail("cannot enter the working directory", workDir.c_str());
}

void leaveWorkDir() {
    if (!fuzzerDir.empty() && chdir(fuzzerDir.c_str()) != 0) std::perror("chdir");
}

// Back to the start-up state (tables, settings, search, book, position, input).
void resetEngine() {
    if (hashBytes != i64{TABLE_MB} * 1048576)
        ttAllocate(TABLE_MB);
    else
        ttClear();
    if (pawnHashBytes != i64{TABLE_MB} * 1048576)
        pawnHashAllocate(TABLE_MB);
    else
        pawnHashClear();
    fuzzExpect(ttTable != nullptr && pawnTable != nullptr, "a hash table is gone");
    uciMode = startUciMode;
    options = startOptions;
    searchSettings = startSettings;
    setThreadCount(THREADS_MIN);
    searchStateReset(ss);
    epdSeconds = 0;
    pawnHits = 0;
    pawnCollisions = 0;
    bookClose();
    bookName = BOOK_FILE_NAME;
    bookWanted = true;
    setStartPosition();
    gameStart(false);
    fakeMicros = 0;
    pollsThisInput = 0;
    fuzzQuietInput();
    output.clear();
    scanned = 0;
    lineScanned = 0;
}

}  // namespace

void fuzzStart() {
    if (started) return;
    started = true;
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr) fuzzFail("getcwd failed");
    fuzzerDir = here;
    char dir[] = "/tmp/quolm-fuzz-XXXXXX";
    if (mkdtemp(dir) == nullptr) fuzzFail("no temporary working directory");
    workDir = std::string(dir) + "/";
    std::atexit(removeWorkDir);
    fuzzBeforeAbort = leaveWorkDir;

    cookie_io_functions_t io{};
    io.write = writeOutput;
    FILE* out = fopencookie(nullptr, "w", io);
    if (out == nullptr) fuzzFail("fopencookie failed");
    stdout = out;
    fuzzQuietInput();

    enterWorkDir();
    engineInit();
    ttAllocate(TABLE_MB);
    pawnHashAllocate(TABLE_MB);
    startUciMode = uciMode;
    startOptions = options;
    startSettings = searchSettings;
    output.clear();
    scanned = 0;
    lineScanned = 0;
    leaveWorkDir();
}

FuzzRun::FuzzRun() {
    fuzzCheckMoveReplies = true;
    fuzzStart();
    enterWorkDir();
    resetEngine();
}

FuzzRun::~FuzzRun() { leaveWorkDir(); }

void fuzzFeedInput(const std::string& text) {
    closeWriter();
    int ends[2];
    if (pipe(ends) != 0) fuzzFail("pipe failed");
    const std::size_t size = std::min(text.size(), INPUT_LIMIT);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = write(ends[1], text.data() + done, size - done);
        if (n <= 0) fuzzFail("writing the input pipe failed");
        done += static_cast<std::size_t>(n);
    }
    close(ends[1]);
    useAsInput(ends[0]);
}

void fuzzQuietInput() {
    closeWriter();
    int ends[2];
    if (pipe(ends) != 0) fuzzFail("pipe failed");
    inputWriter = ends[1];
    useAsInput(ends[0]);
}

std::string fuzzOutput() {
    std::string text;
    text.swap(output);
    scanned = 0;
    lineScanned = 0;
    return text;
}

std::vector<std::string> fuzzConsoleLines(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    const char* text = reinterpret_cast<const char*>(data);
    std::size_t i = 0;
    while (i < size) {
        std::size_t n = 0;
        while (i + n < size && n < CONSOLE_PIECE && text[i + n] != '\n') ++n;
        const bool feed = i + n < size && n < CONSOLE_PIECE && text[i + n] == '\n';
        std::string line(text + i, n);
        // The console cuts the line at its line feed, sees it up to the first
        // NUL and drops a carriage return at its end.
        line.resize(std::strlen(line.c_str()));
        line.resize(lineLength(line));
        lines.push_back(line);
        i += n + (feed ? 1 : 0);
    }
    return lines;
}

bool fuzzConsoleLineBounded(const std::string& line) {
    CommandMatch match{};
    if (!findCommand(line.c_str(), match)) return true;
    i32 n = 0;
    switch (match.command) {
        case Command::Bench:
            return false;
        case Command::Xperft:
        case Command::Perft:
        case Command::Divide:
        case Command::PawnDivide:
            return !readCount(match.argument, n) || n <= 3;
        case Command::Hash:
        case Command::PawnHash:
            return readLenient(match.argument) <= 64;
        // Files only in the working directory: "pgn <file>" writes one.
        case Command::Epd:
        case Command::EpdTest:
        case Command::Book:
        case Command::Pgn: {
            const char* name = match.argument;
            while (isBlank(*name)) ++name;
            return std::strchr(name, '/') == nullptr;
        }
        default:
            return true;
    }
}

bool fuzzUciLineBounded(const std::string& line) {
    for (const char* option : {"setoption name Hash value", "setoption name PawnHash value"}) {
        const std::size_t length = std::strlen(option);
        if (line.compare(0, length, option) == 0)
            return readLenient(line.c_str() + std::min(length + 1, line.size())) <= 64;
    }
    return true;
}

const std::string& fuzzWorkDir() { return workDir; }

bool fuzzIsLegalText(const char* text) { return legalMoveOf(text) != 0; }

int fuzzLegalMoveCount() {
    ScoredMove list[MAX_MOVES];
    const int count = generateMoves(list);
    static Position saved;
    saved = pos;
    int legal = 0;
    for (int i = 0; i < count; ++i)
        if (makeMove(list[i].move)) {
            ++legal;
            unmakeMove();
        }
    pos = saved;
    return legal;
}
