// Fuzz target: the console interpreter, fed the input as a sequence of lines.
//
// Each line goes the way of the console main loop: offered to consoleCommand,
// else read as a coordinate or algebraic move, played if legal and, unless
// in force mode, answered by a search.
// A "uci" line hands the rest of the input to the UCI loop. Console searches
// go 4 plies deep at most and stop at a small node budget (see fuzz_support.h);
// lines without a small bound (bench, deep perft, big tables) are left out.
//
// Checked after every line: the position is consistent, the hash tables are
// there with sizes that match their masks, a refused line left position and
// settings as they were, and a command that only reads the position did not
// change it. While the engine prints, every move it reports is checked (see
// fuzz_support.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "board/makemove.h"
#include "board/position.h"
#include "eval/pawn_hash.h"
#include "frontend/command_table.h"
#include "frontend/console.h"
#include "frontend/engine_options.h"
#include "frontend/game_record.h"
#include "frontend/protocol.h"
#include "frontend/search_settings.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/position_check.h"
#include "moves/legal_move.h"
#include "search/think.h"
#include "search/tt.h"

namespace {

constexpr i32 DEPTH_CAP = 4;

// Files for "epd" and "epdtest" lines to find in the working directory.
void writeFiles() {
    struct File {
        const char* name;
        const char* text;
    };
    const File FILES[] = {
        {"suite.epd",
         "1k1r4/pp1b1R2/3q2pp/4p3/2B5/4Q3/PPP2B2/2K5 b - - bm Qd1+; id \"BK.01\"; c0 \"Qd1+=10, Qd2=3\";\n"
         "3r1k2/4npp1/1ppr3p/p6P/P2PPPP1/1NR5/5K2/2R5 w - - bm d5; id \"BK.02\"; c0 \"d5=10, Rc8=2\";\n"},
        {"perft.epd",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - ;D1 20 ;D2 400\n"
         "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - ;D1 48 ;D2 2039\n"},
    };
    for (const File& f : FILES) {
        std::FILE* file = std::fopen((fuzzWorkDir() + f.name).c_str(), "w");
        if (file == nullptr) fuzzFail("cannot write a file of the working directory", f.name);
        std::fputs(f.text, file);
        std::fclose(file);
    }
}

struct SettingsView {
    bool uciMode;
    i32 engineSide, maxDepth, timeBudgetMs, timeTargetMs;
    u8 noTimeLimit, fixedTime, resetTimerOnPonderhit, bookEnabled;
    i64 hashBytes, hashEntryMask, pawnHashBytes, pawnHashMask;
    bool operator==(const SettingsView&) const = default;
};

SettingsView viewSettings() {
    const SearchSettings& s = searchSettings;
    return {uciMode,
            s.engineSide,
            s.maxDepth,
            s.timeBudgetMs,
            s.timeTargetMs,
            s.noTimeLimit,
            s.fixedTime,
            options.resetTimerOnPonderhit,
            options.bookEnabled,
            hashBytes,
            hashEntryMask,
            pawnHashBytes,
            pawnHashMask};
}

bool isPowerOfTwo(i64 v) { return v > 0 && (v & (v - 1)) == 0; }

void expectSound(const std::string& line) {
    if (const char* fault = positionFault()) fuzzFail(fault, line.c_str());
    fuzzExpect(ttTable != nullptr && pawnTable != nullptr, "a hash table is gone", line.c_str());
    const i64 tt = hashBytes, pawns = pawnHashBytes;
    fuzzExpect(tt >= 8 * MB && tt <= 1024 * MB && isPowerOfTwo(tt), "hashBytes is no table size",
               line.c_str());
    fuzzExpect(hashEntryMask == (tt / 64 - 1) * 4, "hashEntryMask does not fit hashBytes", line.c_str());
    fuzzExpect(pawns >= 8 * MB && pawns <= 128 * MB && isPowerOfTwo(pawns), "pawnHashBytes is no table size",
               line.c_str());
    fuzzExpect(pawnHashMask == pawns / 16 - 1, "pawnHashMask does not fit pawnHashBytes", line.c_str());
}

// Commands that read the position or set only a setting.
bool keepsPosition(Command c) {
    switch (c) {
        case Command::Empty:
        case Command::Hash:
        case Command::PawnHash:
        case Command::Help:
        case Command::Version:
        case Command::EpdTime:
        case Command::Xperft:
        case Command::Perft:
        case Command::Divide:
        case Command::PawnDivide:
        case Command::GetFen:
        case Command::SearchDepth:
        case Command::SearchTime:
        case Command::Eval:
        case Command::Board:
        case Command::Force:
        case Command::Book:
        case Command::Pgn:
            return true;
        default:
            return false;
    }
}

// Commands that change no setting.
bool keepsSettings(Command c) {
    switch (c) {
        case Command::Empty:
        case Command::Help:
        case Command::Version:
        case Command::Undo:
        case Command::New:
        case Command::EpdTime:
        case Command::EpdTest:
        case Command::Xperft:
        case Command::Perft:
        case Command::Divide:
        case Command::PawnDivide:
        case Command::GetFen:
        case Command::SetBoard:
        case Command::Eval:
        case Command::Board:
        case Command::Force:
        case Command::Pgn:
            return true;
        default:
            return false;
    }
}

// One line the way the console main loop takes it.
void consoleLine(const std::string& line) {
    PositionSnapshot before;
    takeSnapshot(before);
    const SettingsView settingsBefore = viewSettings();

    CommandMatch match{};
    if (findCommand(line.c_str(), match)) {
        consoleCommand(line.c_str());
        const std::string out = fuzzOutput();
        if (keepsPosition(match.command) || (match.command == Command::SetBoard &&
                                             out.find("Illegal position (FEN) !\n") != std::string::npos))
            fuzzExpect(matchesSnapshot(before), "the command changed the position", line.c_str());
        if (keepsSettings(match.command))
            fuzzExpect(viewSettings() == settingsBefore, "the command changed a setting", line.c_str());
        return;
    }

    u32 move = 0;
    const bool written = readConsoleMove(line.c_str(), move);
    if (!written || !playMoveIfLegal(move)) {
        fuzzExpect(matchesSnapshot(before), "a refused move changed the position", line.c_str());
        fuzzExpect(viewSettings() == settingsBefore, "a refused move changed a setting", line.c_str());
        return;
    }
    gameMovePlayed(pos.history[pos.histCount - 1].move, false);
    if (forceMode) return;
    searchSettings.engineSide = pos.side;
    thinkAndRecord();
    fuzzOutput();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool filesWritten = [] {
        fuzzStart();
        writeFiles();
        return true;
    }();
    (void)filesWritten;
    const FuzzRun run;

    const std::vector<std::string> lines = fuzzConsoleLines(data, size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!fuzzConsoleLineBounded(line)) continue;
        CommandMatch match{};
        try {
            if (findCommand(line.c_str(), match) && match.command == Command::Uci) {
                // The UCI loop reads the rest of the input itself, to its end.
                std::string rest;
                for (std::size_t j = i + 1; j < lines.size(); ++j)
                    if (fuzzUciLineBounded(lines[j])) rest += lines[j] + "\n";
                fuzzFeedInput(rest);
                consoleCommand(line.c_str());
                fuzzFail("the UCI loop returned");
            }
            // Searches go no deeper than DEPTH_CAP plies: the line runs with the
            // depth limit capped, and the limit is put back unless the line set it.
            const i32 depthLimit = searchSettings.maxDepth;
            searchSettings.maxDepth = depthLimit <= 0 || depthLimit > DEPTH_CAP ? DEPTH_CAP : depthLimit;
            const i32 capped = searchSettings.maxDepth;
            consoleLine(line);
            if (searchSettings.maxDepth == capped && match.command != Command::SearchDepth)
                searchSettings.maxDepth = depthLimit;
        } catch (const EngineQuit&) {
            // "quit", or the end of the input in the UCI loop.
            fuzzOutput();
            expectSound(line);
            return 0;
        }
        expectSound(line);
    }
    return 0;
}
