/*
 * Drives the console mode: takes lines, runs them as commands or plays them as moves, and lets the
 * engine answer. consoleLoop passes each line to consoleLine, which tries consoleCommand first and
 * reads a move only when no command word matched. The commands work on state shared with the rest
 * of the engine, chiefly pos, searchSettings and the game record. Code that changes the board here
 * also has to update that record, through gameStart, gameMovePlayed or gameMoveTakenBack;
 * otherwise the PGN output would no longer fit the position.
 */
#include "frontend/console.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/text.h"
#include "board/variant.h"
#include "eval/evaluate.h"
#include "eval/pawn_hash.h"
#include "frontend/analysis/analyse_options.h"
#include "frontend/analysis/analyse_run.h"
#include "frontend/bench.h"
#include "frontend/board_print.h"
#include "frontend/book.h"
#include "frontend/command_table.h"
#include "frontend/engine.h"
#include "frontend/epd.h"
#include "frontend/epd_perft.h"
#include "frontend/file_read.h"
#include "frontend/game_record.h"
#include "frontend/input/line_input.h"
#include "frontend/number.h"
#include "frontend/pgn.h"
#include "frontend/quit.h"
#include "frontend/report/report_format.h"
#include "frontend/search_settings.h"
#include "frontend/table_resize.h"
#include "frontend/tablebase_command.h"
#include "frontend/thread_count.h"
#include "frontend/uci.h"
#include "moves/legal_move.h"
#include "moves/notation.h"
#include "moves/perft.h"
#include "moves/san.h"
#include "search/think.h"
#include "search/tt.h"

// Set by "epdtime" and handed unchanged to epdRun by each "epd" command; a signed number is
// accepted.
i32 epdSeconds = 0;
// While true, consoleLine plays the moves typed in and returns without starting a search. "go"
// clears it, as does "force off".
bool forceMode = false;

namespace {

// The ranges and default times in this text are plain words, not taken from the constants that
// enforce them, so a changed limit has to be changed here as well.
constexpr const char* HELP_TEXT =
    "\nQuolm chess engine\nwritten by Falvoren\n\nConsole mode commands:\n"
    "----------------------------\n"
    "- uci - enters UCI mode.\n"
    "- hash <size> - sets the size of the hash table in MB (min. 8 MB, max. 1024 MB).\n"
    "- phash <size> - sets the size of the pawn hash table in MB (min. 8 MB, max. 128 MB).\n"
    "- threads <n> - sets the number of threads that search and count perft (min. 1, max. 256).\n"
    "- help - displays this list of commands.\n"
    "- quit - leaves the program.\n"
    "- go - the engine searches and plays a move for the side to move.\n"
    "- undo - undo the last move.\n"
    "- new - new game.\n"
    "- force [on|off] - moves are played without the engine answering, until go or force off.\n"
    "- board, d - displays the board and the state of the position.\n"
    "- perft <depth> - performance test.\n"
    "- xperft <depth> - performance test counting captures, en passant, castles and promotions.\n"
    "- divide <depth> - divided perft.\n"
    "- pawndiv <depth> - divided perft with the hits and collisions of its hash table.\n"
    "- setboard <fen> - sets the position from a FEN string.\n"
    "- getfen - displays the FEN string of the current position.\n"
    "- sd <depth> - sets the maximum search depth in plies and switches the time limit off.\n"
    "- st <time> - sets the time per move in seconds.\n"
    "- epd <filename> - runs the EPD test suite in the file.\n"
    "- epdtime <seconds> - sets the seconds per position for the 'epd' command\n"
    "- epdtest <filename> - checks the perft counts given in an epd file\n"
    "- eval - displays the static evaluation of the current position (from White's side).\n"
    "- bench - searches the built-in positions and prints the node count.\n"
    "- book <file> - plays from this opening book file.\n"
    "- pgn [<file>] - displays the game played so far in PGN, or appends it to the file.\n"
    "- chess960 on|off - plays Chess960: castling is read and written as the king taking its rook.\n"
    "- tbpath <folders> - uses the endgame tablebases in these folders (separated by ':').\n"
    "- tb - displays what the tablebases say of the position and of each move.\n"
    "- version - displays current version.\n"
    "note: moves are read in coordinate notation ('e2e4', 'e7e8q' or 'e7e8Q', 'e1g1' for 'O-O') "
    "or in SAN ('Nf3', 'exd5', 'O-O', 'e8=Q', 'Rad1').\n"
    "note: until st or sd is given, a move takes at most 50 seconds.\n"
    "note: perft and divide use a hash table of their own with a fixed size of 32 MB.\n\n";

// The size of consoleLoop's buffer, terminator included, and also the bound given to the functions
// that read a move from the line.
constexpr int LINE_BUFFER_SIZE = 512;

void printUsage(const char* usage) { std::printf("usage: %s\n\n", usage); }

// A count the command needs (a depth or seconds): false, after the usage
// message, when the argument is missing or does not begin with a digit.
bool countArgument(const CommandMatch& match, i32& out) {
    if (readCount(match.argument, out)) return true;
    printUsage(match.usage);
    return false;
}

// A size in MB or a number of seconds that may carry a sign; out of range
// values are the command's to clamp or read.
bool signedArgument(const CommandMatch& match, i32& out) {
    if (readInt(match.argument, out)) return true;
    printUsage(match.usage);
    return false;
}

// The argument begins after a single separator, so "book   my.bin" arrives with two blanks in
// front. Blanks inside or behind the text are kept, which leaves a file name with spaces whole.
const char* textArgument(const char* arg) {
    while (isBlank(*arg)) ++arg;
    return arg;
}

// Only the flag changes; the position and the game record are left alone. Unlike "force", the bare
// word is answered with the usage message.
void setChess960(const CommandMatch& match) {
    const char* arg = textArgument(match.argument);
    if (std::strcmp(arg, "on") == 0) {
        chess960Mode = true;
    } else if (std::strcmp(arg, "off") == 0) {
        chess960Mode = false;
    } else {
        printUsage(match.usage);
    }
}

// The bare word means on. Switching it off starts no search by itself: the engine answers again
// from the next move typed in.
void setForceMode(const CommandMatch& match) {
    const char* arg = textArgument(match.argument);
    if (*arg == '\0' || std::strcmp(arg, "on") == 0) {
        forceMode = true;
    } else if (std::strcmp(arg, "off") == 0) {
        forceMode = false;
    } else {
        printUsage(match.usage);
    }
}

// The static evaluation in pawns with two decimals, from white's side as
// every other score the console prints. Printed from the integer so that
// every build prints the same text.
void printEvaluation() {
    int v = evaluate();
    // evaluate() scores for the side to move. With Black to move, a 35 in Black's favour becomes
    // -35 from White's side.
    if (pos.side == BLACK) v = -v;
    char text[PAWNS_TEXT_SIZE];
    formatPawns(v, text);
    std::printf(" %s \n", text);
}

// An EPD run leaves the board at its last position; the game goes on from
// there as from a set-up one.
void keepGameInStep(u64 keyBefore) {
    // Equal keys mean the run ended on the position it began with, so the moves recorded so far
    // still fit and are kept. gameStart(true) is also what "setboard" uses, while "new" passes
    // false.
    if (pos.hashKey != keyBefore) gameStart(true);
}

void chooseBook(const CommandMatch& match) {
    const char* name = textArgument(match.argument);
    if (*name == '\0') {
        // The empty name has to be caught here, because bookChoose would take it as a request for
        // the default book.
        printUsage(match.usage);
    } else if (!bookChoose(name)) {
        // A failed bookChoose leaves bookName as it was, so this prints the book still chosen, not
        // the one just refused.
        std::printf("error: %s is no book file; the book stays %s\n\n", name, bookName.c_str());
    }
}

void printOrSavePgn(const char* path) {
    if (*path == '\0') {
        std::fputs(gamePgn().c_str(), stdout);
    } else if (appendGamePgn(path)) {
        std::printf("game appended to %s\n\n", path);
    } else {
        std::printf("error: can't write to %s\n\n", path);
    }
}

// "analyse <file> [options]": the words of the line are the arguments of
// "quolm analyse"; the annotated games and the messages come on standard output.
void analyseCommand(const char* arg) {
    std::vector<std::string> words;
    for (const char* c = arg; *c != '\0';) {
        while (isBlank(*c)) ++c;
        const char* start = c;
        while (*c != '\0' && !isBlank(*c)) ++c;
        // Blanks at the end of the line leave c equal to start at the terminator; without the test
        // an empty word would be added. Quotes have no special meaning, so a file name containing
        // a blank becomes two words.
        if (c > start) words.emplace_back(start, c);
    }
    AnalyseRequest request;
    std::string error;
    // The request is used only when all the words were read; otherwise the text left in error is
    // shown and no analysis runs.
    if (!readAnalyseArguments(words, request, error)) {
        std::printf("error: %s\nusage: analyse %s\n\n", error.c_str(), ANALYSE_ARGUMENTS);
        return;
    }
    runAnalysis(request, stdout);
    std::fputs("\n", stdout);
}

// Reads the depth once for the four perft commands. Only perft and divide are given threadCount.
void runPerftCommand(const CommandMatch& match) {
    i32 depth = 0;
    if (!countArgument(match, depth)) return;
    switch (match.command) {
        case Command::Xperft:
            xperft(depth);
            break;
        case Command::Perft:
            perft(depth, threadCount);
            break;
        case Command::Divide:
            divide(depth, threadCount);
            break;
        // runCommand sends just four commands here, so what remains is PawnDivide. Another command
        // routed to this function needs a case of its own.
        default:
            pawnDivide(depth);
            break;
    }
}

// Carries out one matched command. A setting is assigned only after its argument was read, so a
// missing or malformed number prints the usage and leaves the old value in force.
void runCommand(const CommandMatch& match) {
    const char* arg = match.argument;
    switch (match.command) {
        case Command::Empty:
            break;
        case Command::Uci:
            uciLoop();
        case Command::Hash: {
            i32 mb = 0;
            if (signedArgument(match, mb)) resizeHashTable(mb);
            break;
        }
        case Command::PawnHash: {
            i32 mb = 0;
            if (signedArgument(match, mb)) resizePawnHashTable(mb);
            break;
        }
        case Command::Threads: {
            i32 threads = 0;
            if (signedArgument(match, threads)) setThreadCount(threads);
            break;
        }
        case Command::Help:
            std::fputs(HELP_TEXT, stdout);
            break;
        case Command::Version:
            std::printf("%s %s\n\n", ENGINE_NAME, ENGINE_VERSION);
            break;
        case Command::Quit:
            engineQuit();
        case Command::Go:
            forceMode = false;
            // The engine takes the side to move before it thinks. With force mode cleared as well,
            // it goes on answering the moves typed in afterwards.
            searchSettings.engineSide = pos.side;
            thinkAndRecord();
            break;
        case Command::Undo:
            // Takes back one move of one side, not a pair. The record drops its last move only if
            // the board took one back, which keeps the two in step.
            if (unmakeMove()) gameMoveTakenBack();
            break;
        case Command::New:
            setPosition(START_FEN);
            gameStart(false);
            break;
        case Command::EpdTime: {
            i32 seconds = 0;
            if (signedArgument(match, seconds)) epdSeconds = seconds;
            break;
        }
        case Command::EpdTest: {
            // The key is taken before the run, since keepGameInStep needs it to tell whether the
            // board ended elsewhere. It is checked after a failed test too, as that may also have
            // moved the board.
            const u64 before = pos.hashKey;
            if (!epdTest(textArgument(arg))) std::fputs("EPD error!\n", stdout);
            keepGameInStep(before);
            break;
        }
        case Command::Epd: {
            // Opened before anything else happens, so a wrong name leaves the board and the game
            // untouched. The file belongs to this case, which closes it after the run.
            std::FILE* file = openTextFile(textArgument(arg));
            if (file == nullptr) {
                std::fputs("error: wrong or missing filename\n\n", stdout);
                break;
            }
            const u64 before = pos.hashKey;
            epdRun(file, epdSeconds);
            std::fclose(file);
            keepGameInStep(before);
            break;
        }
        case Command::Xperft:
        case Command::Perft:
        case Command::Divide:
        case Command::PawnDivide:
            runPerftCommand(match);
            break;
        case Command::GetFen: {
            char fen[FEN_BUFFER_SIZE];
            writeFen(fen);
            std::printf("\n%s\n\n", fen);
            break;
        }
        case Command::SetBoard:
            if (setPosition(textArgument(arg))) {
                // The record is restarted only for an accepted FEN; a refused one does not discard
                // the moves recorded.
                gameStart(true);
            } else {
                std::fputs("Illegal position (FEN) !\n", stdout);
            }
            break;
        case Command::SearchDepth: {
            i32 depth = 0;
            if (!countArgument(match, depth)) break;
            // Both lines are needed: the depth alone would leave a time limit set earlier in
            // force, and it could end the search before that depth.
            searchSettings.noTimeLimit = 1;
            searchSettings.maxDepth = depth;
            break;
        }
        case Command::SearchTime: {
            i32 seconds = 0;
            if (!countArgument(match, seconds)) break;
            // Switches the clock back on after an earlier "sd" but does not touch maxDepth, so
            // after "sd 8" and "st 5" the settings hold both limits.
            searchSettings.noTimeLimit = 0;
            // The product is formed in 64 bits: 3000000 seconds are 3000000000 ms, more than the
            // 2147483647 an i32 can hold. 2147483 seconds is the largest value that fits without
            // being cut.
            searchSettings.timeBudgetMs = saturate32(static_cast<i64>(seconds) * 1000);
            searchSettings.fixedTime = 1;
            break;
        }
        case Command::Bench:
            runBench();
            break;
        case Command::Eval:
            printEvaluation();
            break;
        case Command::Board:
            printBoard();
            break;
        case Command::Chess960:
            setChess960(match);
            break;
        case Command::Force:
            setForceMode(match);
            break;
        case Command::Book:
            chooseBook(match);
            break;
        case Command::Pgn:
            printOrSavePgn(textArgument(arg));
            break;
        case Command::TablebasePath:
            setTablebasePath(textArgument(arg));
            break;
        case Command::Tablebase:
            printTablebaseResult();
            break;
        case Command::Analyse:
            analyseCommand(arg);
            break;
    }
}

}  // namespace

bool consoleCommand(const char* line) {
    CommandMatch match{};
    // False means only that the line is no command, which lets the caller try it as a move. A
    // known command with a bad argument still returns true.
    if (!findCommand(line, match)) return false;
    runCommand(match);
    return true;
}

bool readConsoleMove(const char* line, Move& move) {
    // "B1e3" is the bishop's move to e3, not b1e3.
    if (namesPiece(line, LINE_BUFFER_SIZE) && readSanMove(line, LINE_BUFFER_SIZE, move) == SanRead::Match)
        return true;
    // Coordinate notation goes before SAN here, so "b1e3" is read as a move from b1 to e3. A SAN
    // result other than Match counts as not read.
    return textToMove(line, move) || readSanMove(line, LINE_BUFFER_SIZE, move) == SanRead::Match;
}

void consoleLine(const char* line) {
    if (consoleCommand(line)) return;

    Move move = 0;
    const bool written = readConsoleMove(line, move);
    // Chooses between two messages: text shaped like a move that could not be read goes on to
    // "Illegal move", anything else is reported as an unknown option.
    if (!written && !isMoveText(line, LINE_BUFFER_SIZE)) {
        std::printf("Unknown option: %s", line);
        std::fputs("\n\n", stdout);
        return;
    }
    // The order matters: when nothing was read, move is no valid input and playMoveIfLegal is not
    // called. When that call succeeds, the move has already been made on the board.
    if (!written || !playMoveIfLegal(move)) {
        std::fputs("Illegal move\n\n", stdout);
        return;
    }
    // Taken from the board's history, which holds the move as it was played. The move just made
    // guarantees an entry, so histCount - 1 is a valid index.
    gameMovePlayed(pos.history[pos.histCount - 1].move, false);
    if (forceMode) return;
    // The engine answers for the side that is now to move.
    searchSettings.engineSide = pos.side;
    thinkAndRecord();
}

// The loop has no exit of its own: it ends through engineQuit, called here when no further line
// can be had or by the "quit" command.
void consoleLoop() {
    char line[LINE_BUFFER_SIZE];
    for (;;) {
        if (!takeConsoleText(lineInput, line, sizeof line, true)) engineQuit();
        // Cut before matching, because Exact commands compare the whole text: with a line end
        // still attached, "go" would not be recognised.
        line[lineLength(line)] = '\0';
        consoleLine(line);
    }
}
