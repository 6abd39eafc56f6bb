#include "frontend/console.h"

#include <cstdio>
#include <cstring>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/pawn_hash.h"
#include "frontend/command_table.h"
#include "frontend/engine.h"
#include "frontend/epd.h"
#include "frontend/file_read.h"
#include "frontend/number.h"
#include "frontend/settings.h"
#include "frontend/table_resize.h"
#include "frontend/uci.h"
#include "moves/notation.h"
#include "moves/perft.h"
#include "search/bench.h"
#include "search/think.h"
#include "search/tt.h"

i32 epdSeconds = 0;

namespace {

constexpr const char* HELP_TEXT =
    "\nQuolm chess engine\nwritten by the Quolm developers\n\nConsole mode commands:\n"
    "----------------------------\n"
    "- uci - entering uci mode.\n"
    "- hash <size> - determines the hash size in MB.(min. 8MB, max. 1024MB)\n"
    "- phash <size> - determines the size of the pawn hash table (min. 8MB, max. 128MB)\n"
    "- quit - exit(0);\n"
    "- go - force engine to start searching.\n"
    "- undo - undo the last move.\n"
    "- new - new game.\n"
    "- perft <depth> - performance test.\n"
    "- divide <depth> - divided perft.\n"
    "- setboard <fen> - sets the position from FEN string\n"
    "- getfen - display the FEN string, coresponding to the current pos.\n"
    "- sd <depth> - maximum search depth (time given is suppressed)\n"
    "- st <time> - maximum time per move (seconds)\n"
    "- dtc <on/off> - turns the dynamic time control on or off\n"
    "- epd <filename> - starts a test, based on epd testsuite\n"
    "- epdtime <seconds> - sets the seconds per position for the 'epd' command\n"
    "- version - displays current version.\n"
    "note: the moves are parsed in algebratic notation ('e2e4' 'e7e8q || e7e8Q', 'e1g1' instead of "
    "'O-O')\n"
    "note: the default initial time per move is 50 sec.\n"
    "note: perft and divide are using another hash table with constant size of 25MB.\n\n";

constexpr int LINE_BUFFER_SIZE = 512;

const char* textArgument(const char* arg) {
    while (isBlank(*arg)) ++arg;
    return arg;
}

// The static evaluation in pawns with two decimals, from white's side when
// the engine plays black. Printed from the integer so that every build
// prints the same text.
void printEvaluation() {
    int v = evaluate();
    if (settings.engineSide == BLACK) v = -v;
    char text[16];
    formatCentipawns(v, text);
    std::printf(" %s \n", text);
}

void runPerftCommand(Command command, const char* arg) {
    i32 depth = 0;
    if (!readCount(arg, depth)) return;
    switch (command) {
        case Command::Xperft:
            xperft(depth);
            break;
        case Command::Perft:
            perft(depth);
            break;
        case Command::Divide:
            divide(depth);
            break;
        default:
            pawnDivide(depth);
            break;
    }
}

void runCommand(Command command, const char* arg) {
    switch (command) {
        case Command::Empty:
            break;
        case Command::Uci:
            uciLoop();
        case Command::Hash:
            resizeHashTable(readLenient(arg));
            break;
        case Command::PawnHash:
            resizePawnHashTable(readLenient(arg));
            break;
        case Command::Help:
            std::fputs(HELP_TEXT, stdout);
            break;
        case Command::Version:
            std::printf("%s %s\n\n", ENGINE_NAME, ENGINE_VERSION);
            break;
        case Command::Quit:
            engineQuit();
        case Command::Go:
            settings.engineSide = pos.side;
            think();
            break;
        case Command::Undo:
            unmakeMove();
            break;
        case Command::New:
            setPosition(START_FEN);
            break;
        case Command::EpdTime:
            epdSeconds = readLenient(arg);
            break;
        case Command::EpdTest:
            if (!epdTest(textArgument(arg))) std::fputs("EPD error!\n", stdout);
            break;
        case Command::Epd: {
            std::FILE* file = openTextFile(textArgument(arg));
            if (file == nullptr) {
                std::fputs("error: wrong or missing filename\n\n", stdout);
                break;
            }
            epdRun(file, epdSeconds);
            std::fclose(file);
            break;
        }
        case Command::Xperft:
        case Command::Perft:
        case Command::Divide:
        case Command::PawnDivide:
            runPerftCommand(command, arg);
            break;
        case Command::GetFen: {
            char fen[FEN_BUFFER_SIZE];
            writeFen(fen);
            std::printf("\n%s\n\n", fen);
            break;
        }
        case Command::SetBoard:
            if (!setPosition(textArgument(arg))) std::fputs("Illegal position (FEN) !\n", stdout);
            break;
        case Command::SearchDepth: {
            i32 depth = 0;
            if (!readCount(arg, depth)) break;
            settings.noTimeLimit = 1;
            settings.maxDepth = depth;
            break;
        }
        case Command::SearchTime: {
            i32 seconds = 0;
            if (!readCount(arg, seconds)) break;
            settings.noTimeLimit = 0;
            settings.timeBudgetMs = saturate32(static_cast<i64>(seconds) * 1000);
            settings.fixedTime = 1;
            break;
        }
        case Command::Bench:
            runBench();
            break;
        case Command::Eval:
            printEvaluation();
            break;
    }
}

}  // namespace

bool consoleCommand(const char* line) {
    CommandMatch match{};
    if (!findCommand(line, match)) return false;
    runCommand(match.command, match.argument);
    return true;
}

void consoleLoop() {
    char line[LINE_BUFFER_SIZE];
    for (;;) {
        if (std::fgets(line, sizeof line, stdin) == nullptr) engineQuit();
        line[std::strcspn(line, "\n")] = '\0';
        if (consoleCommand(line)) continue;

        u32 move = 0;
        if (!textToMove(line, move)) {
            std::printf("Unknown option: %s", line);
            std::fputs("\n\n", stdout);
            continue;
        }
        if (!playMoveIfLegal(move)) {
            std::fputs("Illegal move\n\n", stdout);
            continue;
        }
        // The engine answers for the side that is now to move.
        settings.engineSide = pos.side;
        think();
    }
}
