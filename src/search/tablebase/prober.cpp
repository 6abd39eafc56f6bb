// The prober on the probing library (libfathom). Only this file sees the
// library's types and calls.
#include <fcntl.h>
#include <sys/wait.h>
#include <tbprobe.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>

#include "board/move_word.h"
#include "board/position.h"
#include "moves/legal_move.h"
#include "search/tablebase/table_files.h"
#include "search/tablebase/tablebase.h"

namespace {

// Loading and the root probe: the library's own state is not safe to share.
std::mutex tableLock;
std::atomic<int> largestMen{0};

struct Bitboards {
    u64 white, black, kings, queens, rooks, bishops, knights, pawns;
};

// The 0x88 square of a square 0..63 (a1 = 0, h8 = 63) and back.
constexpr Square squareOf(unsigned sq) { return static_cast<Square>((sq >> 3) * 16 + (sq & 7)); }

Bitboards currentBitboards() {
    Bitboards b{};
    b.white = pos.occupied[WHITE];
    b.black = pos.occupied[BLACK];
    b.pawns = pos.pawnBits[WHITE] | pos.pawnBits[BLACK];
    u64* kinds[7] = {nullptr, nullptr, &b.knights, &b.bishops, &b.rooks, &b.queens, &b.kings};
    for (int colour = WHITE; colour <= BLACK; ++colour)
        for (int kind = KNIGHT; kind <= KING; ++kind)
            for (int sq = listFirst(colour * 8 + kind); sq < 120; sq = nodeNext(sq))
                *kinds[kind] |= squareBit(sq);
    return b;
}

unsigned epSquareOf() { return pos.epSquare == 0 ? 0 : static_cast<unsigned>(sq64(pos.epSquare)); }

TbWdl wdlOf(unsigned wdl) {
    switch (wdl) {
        case TB_LOSS:
            return TbWdl::Loss;
        case TB_BLESSED_LOSS:
            return TbWdl::BlessedLoss;
        case TB_DRAW:
            return TbWdl::Draw;
        case TB_CURSED_WIN:
            return TbWdl::CursedWin;
        default:
            return TbWdl::Win;
    }
}

// Runs f with the standard error stream sent to /dev/null: the library writes
// notes there while it opens and closes tables, and the engine writes nothing
// to it.
template <typename F>
void withoutErrorOutput(F f) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    f();
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (null >= 0) close(null);
}

// The folders of a path, in order, without empty ones.
std::vector<std::string> foldersOf(const std::string& paths) {
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= paths.size()) {
        std::size_t end = paths.find(':', start);
        if (end == std::string::npos) end = paths.size();
        if (end > start) folders.push_back(paths.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

// A position of a table's material, white holding the men before the "v", in
// which no man attacks another (so no side is in check and no capture is
// possible, and the library reads the table itself to answer a probe).
bool touchPosition(std::string_view table, Bitboards& b, u32 seed) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        b = {};
        u64 occupied = 0;
        int colour = WHITE;
        bool placed = true;
        for (char letter : table) {
            if (letter == 'v') {
                colour = BLACK;
                continue;
            }
            const bool pawn = letter == 'P';
            unsigned sq = 64;
            for (int tries = 0; tries < 64 && sq == 64; ++tries) {
                seed = seed * 1103515245u + 12345u;
                const unsigned at = (seed >> 16) & 63;
                const bool free = ((occupied >> at) & 1) == 0;
                if (free && (!pawn || (at >= 8 && at < 56))) sq = at;
            }
            if (sq == 64) {
                placed = false;
                break;
            }
            const u64 bit = u64{1} << sq;
            occupied |= bit;
            (colour == WHITE ? b.white : b.black) |= bit;
            switch (letter) {
                case 'K':
                    b.kings |= bit;
                    break;
                case 'Q':
                    b.queens |= bit;
                    break;
                case 'R':
                    b.rooks |= bit;
                    break;
                case 'B':
                    b.bishops |= bit;
                    break;
                case 'N':
                    b.knights |= bit;
                    break;
                default:
                    b.pawns |= bit;
                    break;
            }
        }
        if (!placed) continue;
        bool quiet = true;
        for (u64 men = occupied; men != 0 && quiet; men &= men - 1) {
            const unsigned sq = static_cast<unsigned>(std::countr_zero(men));
            const u64 bit = u64{1} << sq;
            const bool white = (b.white & bit) != 0;
            u64 attacks = 0;
            if (b.kings & bit)
                attacks = tb_king_attacks(sq);
            else if (b.queens & bit)
                attacks = tb_queen_attacks(sq, occupied);
            else if (b.rooks & bit)
                attacks = tb_rook_attacks(sq, occupied);
            else if (b.bishops & bit)
                attacks = tb_bishop_attacks(sq, occupied);
            else if (b.knights & bit)
                attacks = tb_knight_attacks(sq);
            else
                attacks = tb_pawn_attacks(sq, white);
            quiet = (attacks & (white ? b.black : b.white)) == 0;
        }
        if (quiet) return true;
    }
    return false;
}

unsigned probeWdlOf(const Bitboards& b) {
    return tb_probe_wdl(b.white, b.black, b.kings, b.queens, b.rooks, b.bishops, b.knights, b.pawns, 0, 0, 0,
                        true);
}

// Opens and maps a table's WDL file: one probe of a position of its material.
bool touchTable(std::string_view table) {
    Bitboards b{};
    return touchPosition(table, b, 12345) && probeWdlOf(b) != TB_RESULT_FAILED;
}

// Reads both files of a table: WDL probes of several positions of its material
// and a DTZ probe of the first one that is no draw (a draw needs no DTZ).
void readTable(std::string_view table) {
    for (u32 seed = 1; seed <= 16; ++seed) {
        Bitboards b{};
        if (!touchPosition(table, b, seed)) return;
        const unsigned wdl = probeWdlOf(b);
        if (wdl == TB_RESULT_FAILED) return;
        if (wdl == TB_DRAW) continue;
        unsigned moves[TB_MAX_MOVES];
        tb_probe_root(b.white, b.black, b.kings, b.queens, b.rooks, b.bishops, b.knights, b.pawns, 0, 0, 0,
                      true, moves);
        return;
    }
}

// The library believes what a table file holds, and a file that is damaged
// but looks whole makes it crash. So a child process loads the folders first
// and reads every table, saying each table's name before it reads it and "."
// at the end; the table it was reading when it died is returned (empty when
// it came through).
std::string tableThatFails(const std::string& folders, const std::set<std::string>& tables) {
    int link[2];
    if (pipe(link) != 0) return "";
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) {
        close(link[0]);
        close(link[1]);
        return "";
    }
    if (child == 0) {
        close(link[0]);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        if (tb_init(folders.c_str())) {
            for (const std::string& table : tables) {
                const std::string line = table + "\n";
                if (write(link[1], line.data(), line.size()) < 0) _exit(1);
                readTable(table);
            }
        }
        if (write(link[1], ".\n", 2) < 0) _exit(1);
        _exit(0);
    }
    close(link[1]);
    std::string said;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(link[0], buffer, sizeof buffer)) > 0) said.append(buffer, static_cast<std::size_t>(n));
    close(link[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The child ends what it says with a line ".".
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && (said == ".\n" || said.ends_with("\n.\n")))
        return "";
    // Otherwise the last name it said is the table it was reading.
    if (!said.empty() && said.back() == '\n') said.pop_back();
    const std::size_t start = said.rfind('\n');
    const std::string last = start == std::string::npos ? said : said.substr(start + 1);
    return last.empty() ? "?" : last;
}

}  // namespace

bool tbAvailable() { return true; }

int tbLargest() { return largestMen.load(std::memory_order_relaxed); }

TbLoadReport tbLoad(const std::string& paths) {
    const std::lock_guard<std::mutex> guard(tableLock);
    TbLoadReport report;
    // The folders that pass the file checks, each with its tables.
    std::vector<std::pair<std::string, std::set<std::string>>> folders;
    if (paths != "<empty>") {
        for (const std::string& folder : foldersOf(paths)) {
            const FolderScan scan = scanFolder(folder);
            if (!scan.readable) {
                report.problems.push_back("tablebase folder " + folder + " can't be read, not used");
                continue;
            }
            if (!scan.badFile.empty()) {
                report.problems.push_back("tablebase file " + folder + "/" + scan.badFile + " " + scan.fault +
                                          ", folder " + folder + " not used");
                continue;
            }
            std::set<std::string> tables;
            for (const std::string& file : scan.files) tables.insert(std::string(tableOfFile(file)));
            folders.emplace_back(folder, tables);
        }
    }
    std::string accepted;
    std::set<std::string> tables;
    for (;;) {
        accepted.clear();
        tables.clear();
        for (const auto& [folder, held] : folders) {
            if (!accepted.empty()) accepted.push_back(':');
            accepted += folder;
            tables.insert(held.begin(), held.end());
        }
        if (folders.empty()) break;
        const std::string failed = tableThatFails(accepted, tables);
        if (failed.empty()) break;
        // The first folder that holds the table is the one the library read it from.
        auto holder = folders.begin();
        while (holder + 1 != folders.end() && holder->second.count(failed) == 0) ++holder;
        report.problems.push_back("tablebase " + failed + " in " + holder->first + " is damaged, folder " +
                                  holder->first + " not used");
        folders.erase(holder);
    }
    largestMen.store(0, std::memory_order_relaxed);
    // With no folder to load the library keeps the old tables, unused: it
    // crashes on a load after tb_free, and an empty path leaves its tables in place.
    if (accepted.empty()) return report;
    withoutErrorOutput([&] {
        if (!tb_init(accepted.c_str())) return;
        // Every WDL table is opened and mapped now, on this thread, so that the
        // probes of the search threads only read.
        for (const std::string& table : tables) {
            if (!touchTable(table)) continue;
            ++report.tables;
            report.largest = std::max(report.largest, tableMen(table));
        }
    });
    largestMen.store(report.tables > 0 ? std::min(report.largest, static_cast<int>(TB_LARGEST)) : 0,
                     std::memory_order_relaxed);
    return report;
}

bool tbProbeWdl(TbWdl& result) {
    const Bitboards b = currentBitboards();
    const unsigned wdl = tb_probe_wdl(b.white, b.black, b.kings, b.queens, b.rooks, b.bishops, b.knights,
                                      b.pawns, 0, 0, epSquareOf(), pos.side == WHITE);
    if (wdl == TB_RESULT_FAILED) return false;
    result = wdlOf(wdl);
    return true;
}

bool tbProbeRoot(TbRootResult& result) {
    const std::lock_guard<std::mutex> guard(tableLock);
    if (largestMen.load(std::memory_order_relaxed) == 0) return false;
    const Bitboards b = currentBitboards();
    unsigned moves[TB_MAX_MOVES];
    unsigned found = TB_RESULT_FAILED;
    withoutErrorOutput([&] {
        found = tb_probe_root(b.white, b.black, b.kings, b.queens, b.rooks, b.bishops, b.knights, b.pawns,
                              static_cast<unsigned>(pos.fifty), 0, epSquareOf(), pos.side == WHITE, moves);
    });
    if (found == TB_RESULT_FAILED || found == TB_RESULT_CHECKMATE || found == TB_RESULT_STALEMATE)
        return false;
    result.count = 0;
    constexpr int PROMOTED_KIND[5] = {0, QUEEN, ROOK, BISHOP, KNIGHT};
    for (int i = 0; i < TB_MAX_MOVES && moves[i] != TB_RESULT_FAILED; ++i) {
        const unsigned promotes = TB_GET_PROMOTES(moves[i]);
        const u32 promoted =
            promotes == TB_PROMOTES_NONE
                ? 0
                : static_cast<u32>(pos.side * 8 + PROMOTED_KIND[promotes <= 4 ? promotes : 0]);
        const Move move = legalMatch(
            makeMoveWord(squareOf(TB_GET_FROM(moves[i])), squareOf(TB_GET_TO(moves[i])), 0, promoted));
        if (move == 0 || result.count == 256) return false;
        result.moves[result.count++] = {move, wdlOf(TB_GET_WDL(moves[i])),
                                        static_cast<i32>(TB_GET_DTZ(moves[i]))};
    }
    if (result.count == 0) return false;
    // The position's result is that of its best move. The library's own value
    // for the position can differ from it by a ply of DTZ near the fifty-move
    // mark (a win that no move keeps).
    for (int i = 0; i < result.count; ++i) {
        const TbMoveResult& m = result.moves[i];
        const bool shorter = m.wdl > TbWdl::Draw ? m.dtz < result.dtz : m.dtz > result.dtz;
        if (i == 0 || m.wdl > result.wdl || (m.wdl == result.wdl && shorter)) {
            result.wdl = m.wdl;
            result.dtz = m.wdl == TbWdl::Draw ? 0 : m.dtz;
        }
    }
    return true;
}
