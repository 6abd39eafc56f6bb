#include "frontend/uci.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "board/makemove.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/pawn_hash.h"
#include "frontend/book.h"
#include "frontend/front_fixture.h"
#include "frontend/input/line_input.h"
#include "frontend/time_alloc.h"
#include "moves/legal_move.h"
#include "moves/notation.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/strength.h"
#include "search/tt.h"

namespace {

// Standard input is an open, empty pipe during each test, so that a search finds
// no line and no end of input (which would end the program); sendInput writes
// the lines a search is to read.
class UciTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        uciMode = true;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        savedStdin = dup(0);
        dup2(fds[0], 0);
        close(fds[0]);
        inputWriter = fds[1];
        inputReset();
        activeLimits = SearchLimits{};
    }
    void TearDown() override {
        close(inputWriter);
        dup2(savedStdin, 0);
        close(savedStdin);
        inputReset();
        FrontEndTest::TearDown();
    }
    void sendInput(const char* text) const {
        ASSERT_EQ(write(inputWriter, text, std::strlen(text)), static_cast<ssize_t>(std::strlen(text)));
    }
    int savedStdin = -1;
    int inputWriter = -1;
};

std::string fenAfter(const std::string& moves) {
    EXPECT_TRUE(setPosition(START_FEN));
    std::string rest = moves;
    while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        const std::string token = rest.substr(0, space);
        u32 move = 0;
        EXPECT_TRUE(textToMove(token.c_str(), move)) << token;
        EXPECT_TRUE(playMoveIfLegal(move)) << token;
        rest = space == std::string::npos ? "" : rest.substr(space + 1);
    }
    char buffer[FEN_BUFFER_SIZE];
    writeFen(buffer);
    return buffer;
}

std::string runLine(const char* line) {
    captureOutput();
    uciCommand(line);
    return capturedOutput();
}

struct PositionCase {
    std::string args;
    std::string expected;
};

TEST_F(UciTest, PositionCommand) {
    const std::string kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    const PositionCase cases[] = {
        {"startpos\n", START_FEN},
        {"startpos", START_FEN},
        {"startpos moves e2e4 e7e5\n", fenAfter("e2e4 e7e5")},
        {"startpos moves e2e4 e7e5", fenAfter("e2e4 e7e5")},
        // Any run of white space parts the moves.
        {"startpos moves e2e4  e7e5\n", fenAfter("e2e4 e7e5")},
        {"startpos moves  e2e4 \t e7e5 \n", fenAfter("e2e4 e7e5")},
        {"startpos moves\te2e4\t\te7e5\t\n", fenAfter("e2e4 e7e5")},
        // An illegal or malformed move ends the list; what came before stays.
        {"startpos moves e2e4 e7e5 e1e3 g1f3\n", fenAfter("e2e4 e7e5")},
        {"startpos moves e2e4 hello g1f3\n", fenAfter("e2e4")},
        {"startpos moves\n", START_FEN},
        {"startpos moves", START_FEN},
        {"fen " + kiwipete + "\n", kiwipete},
        {"fen " + kiwipete + " moves e1g1 a8d8\n",
         "3rk2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R4RK1 w k - 2 2"},
        // A carriage return ends a token like any white space.
        {"startpos moves e2e4 e7e5\r\n", fenAfter("e2e4 e7e5")},
    };
    for (const PositionCase& c : cases) {
        ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
        uciPosition(c.args.c_str());
        EXPECT_EQ(fen(), c.expected) << c.args;
    }
}

TEST_F(UciTest, PositionWithoutStartposOrFenChangesNothing) {
    const char* lines[] = {"", "\n", "moves e2e4\n", "startpo moves e2e4\n"};
    for (const char* args : lines) {
        ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
        uciPosition(args);
        EXPECT_EQ(fen(), "4k3/8/8/8/8/8/8/4K3 w - - 0 1") << args;
    }
}

TEST_F(UciTest, ARefusedFenStillGetsTheMoveList) {
    ASSERT_TRUE(setPosition(START_FEN));
    captureOutput();
    uciPosition("fen 8/8/8 w - - 0 1 moves e2e4\n");
    EXPECT_EQ(capturedOutput(),
              std::string("info string FEN refused, the position stays ") + START_FEN + "\n");
    // The FEN was refused and left the start position; the move list ran on it.
    EXPECT_EQ(fen(), fenAfter("e2e4"));
    // "fen" at the very end of the line: the reader gets an empty text.
    ASSERT_TRUE(setPosition(START_FEN));
    captureOutput();
    uciPosition("fen");
    EXPECT_EQ(capturedOutput(),
              std::string("info string FEN refused, the position stays ") + START_FEN + "\n");
    EXPECT_EQ(fen(), START_FEN);
}

TEST_F(UciTest, ARefusedFenSaysWhichPositionIsKept) {
    const std::string kept = "4k3/8/8/8/8/8/8/4K2R w K - 3 40";
    const char* lines[] = {
        "position fen 8/8/8 w - - 0 1\n",
        "position fen\n",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1\n",
        "position fen 8/8/8/8/8/8/8/8 w - - 0 1\n",
        "position fen hello moves e2e4\n",
    };
    for (const char* line : lines) {
        ASSERT_TRUE(setPosition(kept.c_str()));
        EXPECT_EQ(runLine(line), "info string FEN refused, the position stays " + kept + "\n") << line;
        EXPECT_EQ(fen(), kept) << line;
    }
    // An accepted FEN says nothing.
    EXPECT_EQ(runLine("position fen 4k3/8/8/8/8/8/8/4K3 b - - 0 1\n"), "");
    EXPECT_EQ(fen(), "4k3/8/8/8/8/8/8/4K3 b - - 0 1");
}

TEST_F(UciTest, OverlongTokensCannotOverrun) {
    std::string args = "startpos moves e2e4 ";
    args += std::string(5000, 'e');
    args += " e7e5\n";
    uciPosition(args.c_str());
    EXPECT_EQ(fen(), fenAfter("e2e4"));
    uciPosition("startpos moves e2e4 e7e5e7e5e7e5e7e5e7e5 g1f3\n");
    EXPECT_EQ(fen(), fenAfter("e2e4"));
}

TEST_F(UciTest, MoveListsOfAnyLength) {
    // 3000 plies of knight moves: far more than the undo stack holds and a
    // line far longer than 4096 bytes.
    std::string args = "startpos moves";
    const char* cycle[] = {" g1f3", " g8f6", " f3g1", " f6g8"};
    for (int i = 0; i < 3000; ++i) args += cycle[i % 4];
    args += " e2e4\n";
    ASSERT_GT(args.size(), 4096u);
    uciPosition(args.c_str());
    EXPECT_EQ(fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1501");
}

TEST_F(UciTest, GoSetsTheLimitsForTheSideToMove) {
    // The limits of the clock alone, without the time kept back for the link.
    options.moveOverheadMs = 0;
    ASSERT_TRUE(setPosition(START_FEN));
    captureOutput();
    uciGo("wtime 200 btime 100000 winc 0 binc 0\n");
    std::string out = capturedOutput();
    EXPECT_NE(out.find("bestmove "), std::string::npos) << out;
    // 150 ms beyond the reserve over 40 moves; the hard limit five targets.
    EXPECT_EQ(searchSettings.timeBudgetMs, 15);
    EXPECT_EQ(searchSettings.timeTargetMs, 3);
    EXPECT_EQ(searchSettings.noTimeLimit, 0);
    EXPECT_EQ(searchSettings.fixedTime, 0);
    EXPECT_EQ(searchSettings.maxDepth, 50);
    EXPECT_EQ(fen(), START_FEN);

    uciPosition("startpos moves e2e4\n");
    captureOutput();
    uciGo("wtime 100000 btime 400 movestogo 1\n");
    capturedOutput();
    // min(time / 2, time - 500) is negative: the search answers at its first poll.
    EXPECT_EQ(searchSettings.timeBudgetMs, MIN_BUDGET_MS);
    EXPECT_EQ(searchSettings.timeTargetMs, MIN_BUDGET_MS);

    captureOutput();
    uciGo("movetime 40\n");
    capturedOutput();
    EXPECT_EQ(searchSettings.timeBudgetMs, 39);
    EXPECT_EQ(searchSettings.timeTargetMs, MIN_BUDGET_MS) << "movetime keeps the target";
    EXPECT_EQ(searchSettings.fixedTime, 1);
}

TEST_F(UciTest, GoDepthLeavesTheClockFieldsAlone) {
    searchSettings.timeBudgetMs = 1234;
    searchSettings.timeTargetMs = 567;
    searchSettings.fixedTime = 1;
    captureOutput();
    uciGo("depth 2\n");
    const std::string out = capturedOutput();
    EXPECT_NE(out.find("bestmove "), std::string::npos);
    EXPECT_EQ(searchSettings.maxDepth, 2);
    EXPECT_EQ(searchSettings.noTimeLimit, 1);
    EXPECT_EQ(searchSettings.timeBudgetMs, 1234);
    EXPECT_EQ(searchSettings.timeTargetMs, 567);
    EXPECT_EQ(searchSettings.fixedTime, 1);
    EXPECT_EQ(fen(), START_FEN);
}

// The move named on the "bestmove" line of out.
std::string bestMove(const std::string& out) {
    const std::size_t at = out.rfind("bestmove ");
    if (at == std::string::npos) return "";
    const std::size_t start = at + 9;
    return out.substr(start, out.find_first_of(" \n", start) - start);
}

TEST_F(UciTest, EveryGoNamesALegalMove) {
    const char* fens[] = {
        START_FEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "7k/8/8/8/8/8/8/K5R1 w - - 0 1",
        "4k3/8/8/8/8/8/r7/4K3 w - - 0 1",
    };
    const char* goes[] = {"\n",        "wtime 0 btime 0\n", "wtime 1 btime 1\n", "movetime 1\n",
                          "depth 1\n", "depth -5\n",        "depth 0\n"};
    for (const char* f : fens) {
        for (const char* go : goes) {
            ASSERT_TRUE(setPosition(f));
            // A bare "go" searches until "stop": a stop waits for it in the input.
            if (go[0] == '\n') sendInput("stop\n");
            captureOutput();
            uciGo(go);
            const std::string out = capturedOutput();
            const std::string move = bestMove(out);
            u32 m = 0;
            ASSERT_TRUE(textToMove(move.c_str(), m)) << f << " go " << go << " -> " << out;
            EXPECT_TRUE(playMoveIfLegal(m)) << f << " go " << go << " -> " << move;
            unmakeMove();
            EXPECT_EQ(fen(), f);
        }
    }
}

TEST_F(UciTest, LinesBetweenSearches) {
    EXPECT_EQ(runLine("isready\n"), "readyok\n");
    EXPECT_EQ(runLine("isready"), "readyok\n");
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
    EXPECT_EQ(runLine("ucinewgame\n"), "");
    EXPECT_EQ(fen(), START_FEN);
    EXPECT_EQ(runLine("position startpos moves e2e4\n"), "");
    EXPECT_EQ(fen(), fenAfter("e2e4"));
    EXPECT_EQ(runLine("stop\n"), "");
    EXPECT_TRUE(ss.stop);
    // Lines the loop does not know get no reply and change nothing.
    for (const char* line : {"uci\n", "debug on\n", "register later\n", "setoption name Ponder value true\n",
                             "hello\n", "\n", "", "ponderhit\n"}) {
        EXPECT_EQ(runLine(line), "") << line;
        EXPECT_EQ(fen(), fenAfter("e2e4")) << line;
    }
}

TEST_F(UciTest, AnyRunOfBlanksPartsTheTokensOfEveryCommand) {
    for (const char* line : {"  isready\n", "\tisready\n", "isready  \n", " \t isready\t\n", "\tisready"}) {
        EXPECT_EQ(runLine(line), "readyok\n") << line;
    }
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
    EXPECT_EQ(runLine("  ucinewgame\n"), "");
    EXPECT_EQ(fen(), START_FEN);
    runLine("\t position  startpos   moves  e2e4 \t e7e5  g1f3 \n");
    EXPECT_EQ(fen(), fenAfter("e2e4 e7e5 g1f3"));
    runLine(
        "position   fen  r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R \t w  KQkq  -  0  1   moves "
        " e1g1\n");
    EXPECT_EQ(fen(), "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R4RK1 b kq - 1 1");
    runLine("  stop\n");
    EXPECT_TRUE(ss.stop);
    runLine("setoption  name\tHash   value  64 \n");
    EXPECT_EQ(hashBytes, 64 * 1048576);
    runLine("setoption   name  PawnHash \t value   32\n");
    EXPECT_EQ(pawnHashBytes, 32 * 1048576);
    runLine(" setoption name  Reset   Timer On\tPonderhit   value  true\n");
    EXPECT_EQ(options.resetTimerOnPonderhit, 1);
    runLine("setoption name Reset Timer On Ponderhit\tvalue\tfalse\n");
    EXPECT_EQ(options.resetTimerOnPonderhit, 0);
}

TEST_F(UciTest, GoReadsItsNumbersAfterAnySpacing) {
    ASSERT_TRUE(setPosition(START_FEN));
    searchSettings.maxDepth = 0;
    captureOutput();
    uciCommand("  go   depth \t 2 \n");
    const std::string out = capturedOutput();
    EXPECT_EQ(searchSettings.maxDepth, 2);
    EXPECT_NE(out.find("bestmove "), std::string::npos) << out;
}

TEST_F(UciTest, HashOptions) {
    struct OptionCase {
        const char* line;
        i64 hashBytes;
        i64 pawnBytes;
        const char* said;
    };
    // Each row applies its line to the sizes the row before left.
    const OptionCase cases[] = {
        {"setoption name Hash value 64\n", 64 * MB, 16 * MB, ""},
        {"setoption name Hash value 1\n", 8 * MB, 16 * MB,
         "info string Hash value 1 is out of range 8..1024, Hash set to 8\n"},
        {"setoption name Hash value 99999999999\n", 1024 * MB, 16 * MB,
         "info string Hash value 99999999999 is out of range 8..1024, Hash set to 1024\n"},
        {"setoption name Hash value\n", 1024 * MB, 16 * MB,
         "info string Hash has no value, Hash stays 1024\n"},
        {"setoption name Hash value 32", 32 * MB, 16 * MB, ""},
        {"setoption name PawnHash value 500\n", 32 * MB, 128 * MB,
         "info string PawnHash value 500 is out of range 8..128, PawnHash set to 128\n"},
        {"setoption name PawnHash value -7\n", 32 * MB, 8 * MB,
         "info string PawnHash value -7 is out of range 8..128, PawnHash set to 8\n"},
        {"setoption name PawnHash value 16\n", 32 * MB, 16 * MB, ""},
        {"setoption name PawnHash value 64MB\n", 32 * MB, 16 * MB,
         "info string PawnHash value 64MB is not a number, PawnHash stays 16\n"},
    };
    for (const OptionCase& c : cases) {
        EXPECT_EQ(runLine(c.line), c.said) << c.line;
        EXPECT_EQ(hashBytes, c.hashBytes) << c.line;
        EXPECT_EQ(pawnHashBytes, c.pawnBytes) << c.line;
    }
}

TEST_F(UciTest, ResetTimerOnPonderhitOption) {
    runLine("setoption name Reset Timer On Ponderhit value true\n");
    EXPECT_EQ(options.resetTimerOnPonderhit, 1);
    runLine("setoption name Reset Timer On Ponderhit value maybe\n");
    EXPECT_EQ(options.resetTimerOnPonderhit, 1);
    runLine("setoption name Reset Timer On Ponderhit value false\n");
    EXPECT_EQ(options.resetTimerOnPonderhit, 0);
    // The name at the very end of a line reads past nothing.
    runLine("Reset Timer On Ponderhit");
    EXPECT_EQ(options.resetTimerOnPonderhit, 0);
}

// Writes one big-endian value of the given width.
void putBE(std::FILE* f, u64 v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
}

TEST_F(UciTest, OwnBookOptionClosesAndOpensTheBook) {
    char dir[] = "/tmp/quolm-uci-book-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    char* old = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir), 0);
    ASSERT_TRUE(setPosition(START_FEN));
    {
        // One entry: the start position answers e2e4.
        std::FILE* f = std::fopen("book.bin", "wb");
        ASSERT_NE(f, nullptr);
        putBE(f, bookKey(), 8);
        putBE(f, (1 << 9) | (4 << 6) | (3 << 3) | 4, 2);
        putBE(f, 1, 2);
        putBE(f, 0, 4);
        std::fclose(f);
    }
    runLine("setoption name OwnBook value false\n");
    EXPECT_EQ(options.bookEnabled, 0);
    runLine("setoption name OwnBook value true\n");
    EXPECT_EQ(options.bookEnabled, 1);
    // In a game on a clock a book move is answered at once, without a ponder move.
    // It is announced, and reported as a search of depth 0 scored by the static
    // evaluation after it.
    ASSERT_TRUE(makeMove(legalMatch(makeMoveWord(0x14, 0x34))));
    const std::string depthZero =
        "info depth 0 seldepth 0 score cp " + std::to_string(-evaluate()) + " time ";
    unmakeMove();
    const std::string suffix = " pv e2e4  \n";
    const auto isBookAnswer = [&](const std::string& out) {
        const std::size_t a = out.find('\n');
        const std::size_t b = a == std::string::npos ? a : out.find('\n', a + 1);
        if (b == std::string::npos) return false;
        const std::string info = out.substr(a + 1, b - a);
        return out.substr(0, a + 1) == "info string book move e2e4\n" && info.rfind(depthZero, 0) == 0 &&
               info.find(" nodes 0 nps 0 hashfull ") != std::string::npos && info.size() > suffix.size() &&
               info.substr(info.size() - suffix.size()) == suffix && out.substr(b + 1) == "bestmove e2e4 \n";
    };
    std::string out = runLine("go wtime 60000 btime 60000\n");
    EXPECT_TRUE(isBookAnswer(out)) << out;
    EXPECT_EQ(fen(), START_FEN);
    out = runLine("go btime 60000 wtime 1000 winc 100 binc 100 movestogo 20\n");
    EXPECT_TRUE(isBookAnswer(out)) << out;
    // Analysis and fixed searches search, book or not.
    for (const char* go :
         {"go depth 2\n", "go nodes 3000\n", "go mate 1 depth 2\n", "go movetime 50\n",
          "go wtime 60000 btime 60000 searchmoves d2d4\n", "go wtime 60000 btime 60000 depth 3\n"}) {
        const std::string out = runLine(go);
        EXPECT_NE(out.find("info depth"), std::string::npos) << go << out;
        EXPECT_EQ(out.find("book"), std::string::npos) << go << out;
    }
    runLine("setoption name OwnBook value false\n");
    EXPECT_EQ(options.bookEnabled, 0);
    EXPECT_NE(runLine("go depth 1\n").find("info"), std::string::npos);

    std::remove("book.bin");
    EXPECT_EQ(chdir(old), 0);
    std::free(old);
    rmdir(dir);
}

}  // namespace

namespace {

TEST_F(UciTest, OptionNamesInAnyCaseAndSpacing) {
    constexpr i64 MB = 1048576;
    struct Case {
        const char* line;
        i64 hashBytes;
        int multiPv;
        int elo;
        int overhead;
        int limit;
        const char* said;
    };
    // Each row applies its line to the settings the row before left.
    const Case cases[] = {
        {"setoption name hash value 64\n", 64 * MB, 1, 1900, 10, 0, ""},
        {"SETOPTION NAME HASH VALUE 16\n", 64 * MB, 1, 1900, 10, 0,
         ""},  // the command word itself is as sent
        {"setoption NAME HASH VALUE 16\n", 16 * MB, 1, 1900, 10, 0, ""},
        {"setoption name multipv value 3\n", 16 * MB, 3, 1900, 10, 0, ""},
        {"setoption name MultiPV value 500\n", 16 * MB, 64, 1900, 10, 0,
         "info string MultiPV value 500 is out of range 1..64, MultiPV set to 64\n"},
        {"setoption name MultiPV value 0\n", 16 * MB, 1, 1900, 10, 0,
         "info string MultiPV value 0 is out of range 1..64, MultiPV set to 1\n"},
        {"setoption name uci_elo value 1500\n", 16 * MB, 1, 1500, 10, 0, ""},
        {"setoption name UCI_Elo value 99\n", 16 * MB, 1, 1350, 10, 0,
         "info string UCI_Elo value 99 is out of range 1350..1900, UCI_Elo set to 1350\n"},
        {"setoption name UCI_Elo value 5000\n", 16 * MB, 1, 1900, 10, 0,
         "info string UCI_Elo value 5000 is out of range 1350..1900, UCI_Elo set to 1900\n"},
        {"setoption name uci_limitstrength value TRUE\n", 16 * MB, 1, 1900, 10, 1, ""},
        {"setoption name UCI_LimitStrength value maybe\n", 16 * MB, 1, 1900, 10, 1,
         "info string UCI_LimitStrength value maybe is not true or false, UCI_LimitStrength stays true\n"},
        {"setoption name UCI_LimitStrength value False\n", 16 * MB, 1, 1900, 10, 0, ""},
        {"setoption name move   overhead value 250\n", 16 * MB, 1, 1900, 250, 0, ""},
        {"setoption name Move Overhead value 99999\n", 16 * MB, 1, 1900, 5000, 0,
         "info string Move Overhead value 99999 is out of range 0..5000, Move Overhead set to 5000\n"},
        {"setoption name Move Overhead value -3\n", 16 * MB, 1, 1900, 0, 0,
         "info string Move Overhead value -3 is out of range 0..5000, Move Overhead set to 0\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runLine(c.line), c.said) << c.line;
        EXPECT_EQ(hashBytes, c.hashBytes) << c.line;
        EXPECT_EQ(options.multiPv, c.multiPv) << c.line;
        EXPECT_EQ(options.uciElo, c.elo) << c.line;
        EXPECT_EQ(options.moveOverheadMs, c.overhead) << c.line;
        EXPECT_EQ(options.limitStrength, c.limit) << c.line;
    }
    runLine("setoption name reset timer on ponderhit value true\n");
    EXPECT_EQ(options.resetTimerOnPonderhit, 1);
    runLine("setoption name RESET  TIMER\tON PONDERHIT Value FALSE\n");
    EXPECT_EQ(options.resetTimerOnPonderhit, 0);
}

// A value that is no number, or that is missing, keeps what the option held; one
// out of range is clamped. Either is answered with what the option now holds.
TEST_F(UciTest, RefusedOptionValuesKeepTheOldValueAndSaySo) {
    constexpr i32 EngineOptions::*elo = &EngineOptions::uciElo;
    constexpr i32 EngineOptions::*lines = &EngineOptions::multiPv;
    const std::string eloX = "info string UCI_Elo value x is not a number, UCI_Elo stays ";
    const std::string eloNone = "info string UCI_Elo has no value, UCI_Elo stays 1600\n";
    // Each row: a line, its answer, and the setting it leaves (on what the rows
    // before it left).
    const std::tuple<const char*, std::string, i32 EngineOptions::*, i32> rows[] = {
        {"setoption name UCI_Elo value x\n", eloX + "1900\n", elo, 1900},
        {"setoption name UCI_Elo value 1600\n", "", elo, 1600},
        {"setoption name UCI_Elo value x\n", eloX + "1600\n", elo, 1600},
        {"setoption name UCI_Elo value\n", eloNone, elo, 1600},
        {"setoption name UCI_Elo\n", eloNone, elo, 1600},
        {"setoption name UCI_Elo value 1700.5\n",
         "info string UCI_Elo value 1700.5 is not a number, UCI_Elo stays 1600\n", elo, 1600},
        {"setoption name UCI_Elo value +1700\n", "", elo, 1700},
        {"setoption name MultiPV value 4\n", "", lines, 4},
        {"setoption name MultiPV value abc\n",
         "info string MultiPV value abc is not a number, MultiPV stays 4\n", lines, 4},
        {"setoption name MultiPV value 1e9\n",
         "info string MultiPV value 1e9 is not a number, MultiPV stays 4\n", lines, 4},
        {"setoption name MultiPV value 3 4\n",
         "info string MultiPV value 3 4 is not a number, MultiPV stays 4\n", lines, 4},
        {"setoption name MultiPV value 1000000000\n",
         "info string MultiPV value 1000000000 is out of range 1..64, MultiPV set to 64\n", lines, 64},
        {"setoption name MultiPV value -99999999999999\n",
         "info string MultiPV value -99999999999999 is out of range 1..64, MultiPV set to 1\n", lines, 1},
        {"setoption name MultiPV value  \t 2 \n", "", lines, 2},
    };
    for (const auto& [line, said, field, value] : rows) {
        EXPECT_EQ(runLine(line), said) << line;
        EXPECT_EQ(options.*field, value) << line;
    }
    EXPECT_EQ(options.uciElo, 1700);
    // A check option keeps its value the same way; a button needs no value.
    EXPECT_EQ(runLine("setoption name Ponder value yes\n"),
              "info string Ponder value yes is not true or false, Ponder stays false\n");
    EXPECT_EQ(runLine("setoption name Ponder value TRUE\n"), "");
    EXPECT_EQ(runLine("setoption name Ponder value\n"),
              "info string Ponder has no value, Ponder stays true\n");
    EXPECT_EQ(
        runLine("setoption name Reset Timer On Ponderhit value 1\n"),
        "info string Reset Timer On Ponderhit value 1 is not true or false, Reset Timer On Ponderhit stays "
        "false\n");
    EXPECT_EQ(options.resetTimerOnPonderhit, 0);
    EXPECT_EQ(runLine("setoption name Clear Hash value now\n"), "");
}

TEST_F(UciTest, UnknownOptionsAreNamed) {
    EXPECT_EQ(runLine("setoption name Contempt value 4\n"), "info string unknown option Contempt\n");
    EXPECT_EQ(runLine("setoption name  Skill   Level value 3\n"), "info string unknown option Skill Level\n");
    EXPECT_EQ(runLine("setoption name Hashish value 64\n"), "info string unknown option Hashish\n");
    EXPECT_EQ(hashBytes, 32 * 1048576);
    EXPECT_EQ(runLine("setoption value 3\n"), "info string setoption needs a name\n");
    // Known options say nothing.
    for (const char* line : {"setoption name Ponder value true\n", "setoption name clear hash\n",
                             "setoption name OwnBook value false\n", "setoption name MultiPV value 2\n"})
        EXPECT_EQ(runLine(line), "") << line;
}

TEST_F(UciTest, ClearHashEmptiesTheTablesAndKillers) {
    ASSERT_TRUE(setPosition(START_FEN));
    runLine("go depth 5\n");
    const i64 entries = hashEntryMask + 4;
    const i64 pawnEntries = pawnHashMask + 1;
    auto used = [&] {
        i64 k = 0;
        for (i64 i = 0; i < entries; ++i) k += ttEntryAt(i).key != 0;
        return k;
    };
    auto pawnUsed = [&] {
        i64 k = 0;
        for (i64 i = 0; i < pawnEntries; ++i) k += pawnHashRead(pawnTable[i]).key != 0;
        return k;
    };
    EXPECT_GT(used(), 100) << "the search filled some of the table";
    EXPECT_GT(pawnUsed(), 10) << "and of the pawn table";
    ss.killer1[3] = 77;
    ss.killer2[5] = 78;
    runLine("setoption name Clear Hash\n");
    EXPECT_EQ(used(), 0);
    EXPECT_EQ(pawnUsed(), 0);
    EXPECT_EQ(ss.killer1[3], 0u);
    EXPECT_EQ(ss.killer2[5], 0u);
}

TEST_F(UciTest, IdentifyListsEveryOption) {
    captureOutput();
    uciIdentify();
    const std::string out = capturedOutput();
    const char* expected[] = {
        "option name MultiPV type spin default 1 min 1 max 64\n",
        "option name UCI_LimitStrength type check default false\n",
        "option name UCI_Elo type spin default 1900 min 1350 max 1900\n",
        "option name Clear Hash type button\n",
        "option name Move Overhead type spin default 10 min 0 max 5000\n",
    };
    for (const char* line : expected) EXPECT_NE(out.find(line), std::string::npos) << line << out;
    EXPECT_EQ(out.rfind("uciok\n"), out.size() - 6);
}

TEST_F(UciTest, GoNodesStopsWithinOnePercent) {
    for (const u64 n : {20000ULL, 120000ULL, 400000ULL}) {
        ASSERT_TRUE(setPosition(START_FEN));
        const std::string line = "go nodes " + std::to_string(n) + "\n";
        const std::string out = runLine(line.c_str());
        EXPECT_NE(out.find("bestmove "), std::string::npos) << out;
        EXPECT_LE(ss.nodes, n + n / 100) << n;
        EXPECT_GE(ss.nodes, n - n / 100) << n;
    }
    // A count smaller than the first iteration: that iteration still completes.
    // (The table is emptied first: the searches above left the position in it,
    // and an iteration answered from the table takes hardly a node.)
    ASSERT_TRUE(setPosition(START_FEN));
    runLine("setoption name Clear Hash\n");
    const std::string out = runLine("go nodes 5\n");
    EXPECT_NE(out.find("info depth 1 "), std::string::npos) << out;
    EXPECT_EQ(out.find("info depth 2 "), std::string::npos) << out;
    EXPECT_NE(out.find("bestmove "), std::string::npos) << out;
}

TEST_F(UciTest, GoReadsSearchMoves) {
    ASSERT_TRUE(setPosition(START_FEN));
    struct Case {
        const char* go;
        std::vector<std::string> moves;
    };
    const Case cases[] = {
        {"go depth 1 searchmoves a2a3\n", {"a2a3"}},
        {"go searchmoves b1c3 e2e4 depth 1\n", {"b1c3", "e2e4"}},
        {"go searchmoves e2e5 b1c3 zzz b1c3 a7a6 g1h3 nodes 500\n", {"b1c3", "g1h3"}},
        {"go searchmoves e2e5 depth 1\n", {}},  // nothing legal: every move
        {"go depth 1\n", {}},
    };
    for (const Case& c : cases) {
        const std::string out = runLine(c.go);
        ASSERT_EQ(activeLimits.rootMoveCount, static_cast<int>(c.moves.size())) << c.go;
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            u32 m = 0;
            ASSERT_TRUE(textToMove(c.moves[i].c_str(), m));
            EXPECT_EQ(activeLimits.rootMoves[i], legalMatch(m)) << c.go << i;
        }
        const std::string best = bestMove(out);
        if (!c.moves.empty()) {
            EXPECT_NE(std::find(c.moves.begin(), c.moves.end(), best), c.moves.end()) << c.go << out;
        }
    }
}

TEST_F(UciTest, BareGoSearchesUntilStop) {
    ASSERT_TRUE(setPosition(START_FEN));
    // The stop waits in the input: the first poll reads it, one poll interval in.
    sendInput("stop\n");
    const std::string out = runLine("go\n");
    EXPECT_NE(out.find("bestmove "), std::string::npos) << out;
    EXPECT_GE(ss.nodes, 8192u);
    EXPECT_TRUE(activeLimits.noTimeLimit);
    EXPECT_TRUE(activeLimits.waitForStop);
    // The other side's clock alone keeps the old allocation: time 0, a quick answer.
    runLine(pos.side == 0 ? "go btime 5000\n" : "go wtime 5000\n");
    EXPECT_FALSE(activeLimits.noTimeLimit);
    EXPECT_EQ(activeLimits.timeBudgetMs, 0);
}

TEST_F(UciTest, GoMateStopsAtTheMate) {
    // Mate in two (the queen sacrifice on b8), then mate in three with king and rook.
    struct Case {
        const char* fen;
        const char* go;
        int moves;
    };
    const Case cases[] = {
        {"r5k1/5ppp/8/8/8/8/1Q3PPP/1R4K1 w - - 0 1", "go mate 2\n", 2},
        {"2k5/8/8/3K4/8/8/8/7R w - - 0 1", "go mate 3\n", 3},
        {"2k5/8/8/3K4/8/8/8/7R w - - 0 1", "go mate 5\n", 3},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setPosition(c.fen));
        const std::string out = runLine(c.go);
        const std::string mate = "score mate " + std::to_string(c.moves) + " ";
        const std::size_t last = out.rfind("info depth");
        ASSERT_NE(last, std::string::npos) << out;
        EXPECT_NE(out.find(mate, last), std::string::npos) << c.go << out;
        // It stopped at the depth that found the mate: nothing deeper was started.
        const int depth = std::atoi(out.c_str() + last + 11);
        EXPECT_LE(depth, 2 * c.moves + 2) << out;
    }
}

// A depth, node or mate field whose value is missing, unreadable or not positive
// is no limit: the search is the smallest one, a single iteration, and an info
// string names the field.
// Whether the search's answer waited for the "isready" before it: the readyok, then
// the closing info line, then "bestmove" and the move (any move when move is empty).
bool answeredAfterReadyok(const std::string& out, const std::string& move) {
    const std::size_t r = out.find("readyok\ninfo depth ");
    if (r == std::string::npos) return false;
    const std::size_t next = out.find('\n', r + 8);
    return next != std::string::npos && out.compare(next + 1, 9 + move.size(), "bestmove " + move) == 0;
}

TEST_F(UciTest, LimitsThatAreNoLimitMakeTheSmallestSearch) {
    const std::string one = " is not a positive number, searching one iteration\n";
    const std::string none = " has no value, searching one iteration\n";
    struct Case {
        const char* go;
        std::string said;
    };
    const Case cases[] = {
        {"go depth 0\n", "info string depth 0" + one},
        {"go depth abc\n", "info string depth abc" + one},
        {"go depth -1\n", "info string depth -1" + one},
        {"go depth\n", "info string depth" + none},
        {"go depth nodes 50000\n", "info string depth" + none},
        {"go mate 0\n", "info string mate 0" + one},
        {"go mate -3\n", "info string mate -3" + one},
        {"go mate\n", "info string mate" + none},
        {"go nodes abc\n", "info string nodes abc" + one},
        {"go nodes 0\n", "info string nodes 0" + one},
        {"go nodes -5\n", "info string nodes -5" + one},
        {"go depth 6 nodes x\n", "info string nodes x" + one},
        {"go depth 0 mate x\n", "info string depth 0" + one + "info string mate x" + one},
        {"go wtime 60000 btime 60000 depth 0\n", "info string depth 0" + one},
        {"go movetime 5000 mate -1\n", "info string mate -1" + one},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setPosition(START_FEN));
        runLine("setoption name Clear Hash\n");
        // Should the search run on, the stop waiting here ends it at its first poll.
        sendInput("stop\n");
        const std::string out = runLine(c.go);
        EXPECT_EQ(out.substr(0, c.said.size()), c.said) << c.go << out;
        EXPECT_NE(out.find("info depth 1 "), std::string::npos) << c.go << out;
        EXPECT_EQ(out.find("info depth 2 "), std::string::npos) << c.go << out;
        EXPECT_LT(ss.nodes, 8192u) << c.go;
        u32 m = 0;
        ASSERT_TRUE(textToMove(bestMove(out).c_str(), m)) << c.go << out;
        EXPECT_NE(legalMatch(m), 0u) << c.go << out;
        // The stop was never read.
        std::string line;
        ASSERT_EQ(takeWaitingLine(lineInput, line), LineRead::Line) << c.go;
        EXPECT_EQ(line, "stop\n");
    }
    // With "infinite" the one iteration's move is held until "stop" as ever.
    ASSERT_TRUE(setPosition(START_FEN));
    sendInput("isready\nstop\n");
    const std::string out = runLine("go infinite depth 0\n");
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), "info string depth 0" + one);
    EXPECT_EQ(out.find("info depth 2 "), std::string::npos) << out;
    EXPECT_TRUE(answeredAfterReadyok(out, "")) << out;
    // Good values still say nothing.
    for (const char* go : {"go depth 1\n", "go nodes 1\n", "go mate 1 depth 1\n", "go nodes +40 depth 1\n"})
        EXPECT_EQ(runLine(go).find("info string"), std::string::npos) << go;
}

TEST_F(UciTest, GoNodesIsAnUnsigned64BitCount) {
    struct Case {
        const char* go;
        u64 nodes;
    };
    const Case cases[] = {
        {"go nodes 3000000000 depth 1\n", 3000000000ULL},
        {"go nodes 9000000000000000000 depth 1\n", 9000000000000000000ULL},
        {"go nodes 18446744073709551615 depth 1\n", UINT64_MAX},
        {"go nodes 99999999999999999999999 depth 1\n", UINT64_MAX},
        {"go depth 1 nodes 2147483648\n", 2147483648ULL},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setPosition(START_FEN));
        const std::string out = runLine(c.go);
        EXPECT_EQ(activeLimits.nodes, c.nodes) << c.go;
        EXPECT_NE(out.find("bestmove "), std::string::npos) << c.go << out;
        EXPECT_EQ(out.find("info string"), std::string::npos) << c.go << out;
    }
}

// "ponderhit" switches a ponder search on to the clock; any other search goes on
// as if it had not come.
TEST_F(UciTest, PonderhitChangesOnlyAPonderSearch) {
    const char* mated = "7k/5Q2/6K1/p7/8/8/8/8 b - - 0 1";  // a small search: it ends before any poll
    ASSERT_TRUE(setPosition(mated));
    sendInput("ponderhit\nisready\nstop\n");
    std::string out = runLine("go infinite\n");
    EXPECT_NE(out.find("info depth 50 "), std::string::npos) << out;
    EXPECT_TRUE(answeredAfterReadyok(out, "a5a4 ")) << "held until the stop: " << out;
    EXPECT_TRUE(activeLimits.noTimeLimit);
    std::string line;
    EXPECT_EQ(takeWaitingLine(lineInput, line), LineRead::Pending) << "the stop was read: " << line;

    // "go ponder infinite" is an infinite search too.
    sendInput("ponderhit\nisready\nstop\n");
    out = runLine("go ponder infinite wtime 1000 btime 1000\n");
    EXPECT_TRUE(answeredAfterReadyok(out, "a5a4 ")) << out;
    EXPECT_TRUE(activeLimits.noTimeLimit);

    // A ponder search ends on the ponderhit: its move is out before the isready.
    sendInput("ponderhit\nisready\n");
    out = runLine("go ponder wtime 100000 btime 100000\n");
    EXPECT_FALSE(activeLimits.noTimeLimit);
    EXPECT_NE(out.find("bestmove a5a4 "), std::string::npos) << out;
    EXPECT_EQ(out.find("readyok"), std::string::npos) << out;
    ASSERT_EQ(takeWaitingLine(lineInput, line), LineRead::Line);
    EXPECT_EQ(line, "isready\n") << "left for the loop";
}

}  // namespace

namespace {

TEST_F(UciTest, StrengthLimitKeepsToItsBudgetAndVariesItsMoves) {
    runLine("setoption name UCI_LimitStrength value true\n");
    runLine("setoption name UCI_Elo value 1350\n");
    std::set<std::string> moves;
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(setPosition(START_FEN));
        // A small clock: the limited engine takes its target, some 40 ms, a move.
        const std::string out = runLine("go wtime 2000 btime 2000\n");
        EXPECT_LE(ss.nodes, strengthNodeBudget(1350) + 64) << out;
        moves.insert(bestMove(out));
    }
    EXPECT_GT(moves.size(), 1u) << "a limited engine does not always play the same move";
    // Off again: a fixed search plays one move, and the budget no longer applies.
    runLine("setoption name UCI_LimitStrength value false\n");
    std::set<std::string> unlimited;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(setPosition(START_FEN));
        runLine("setoption name Clear Hash\n");
        unlimited.insert(bestMove(runLine("go depth 6\n")));
        EXPECT_GT(ss.nodes, strengthNodeBudget(1350));
    }
    EXPECT_EQ(unlimited.size(), 1u);
}

}  // namespace

namespace {

i64 steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TEST_F(UciTest, AFiveMillisecondBudgetAnswersInTime) {
    // 100 ms and 10 ms increment with the default overhead: a hard limit of 5 ms,
    // and a poll every 256 nodes. The median of a few searches must stay within
    // 20 ms of the limit, a bound for a loaded machine and a slow build: the old
    // poll every 8192 nodes alone took longer than that in the sanitizer build.
    options.moveOverheadMs = 10;
    std::vector<i64> took;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(setPosition("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
        const i64 start = steadyMs();
        const std::string out = runLine("go wtime 100 btime 100 winc 10 binc 10\n");
        took.push_back(steadyMs() - start);
        EXPECT_NE(out.find("bestmove "), std::string::npos) << out;
        EXPECT_EQ(searchSettings.timeBudgetMs, 5);
        EXPECT_EQ(ss.pollNodeMask, MIN_POLL_NODES - 1);
    }
    std::sort(took.begin(), took.end());
    EXPECT_LE(took[2], 5 + 20) << "median of five searches";
    EXPECT_LE(took[4], 500) << "slowest";
}

TEST_F(UciTest, TheStrengthLimitKeepsAHumanPace) {
    runLine("setoption name UCI_LimitStrength value true\n");
    runLine("setoption name UCI_Elo value 1350\n");
    options.moveOverheadMs = 10;
    // 3 s sudden death: a target of 63 ms, a hard limit of 315. The budget of 3300
    // nodes is searched in a few milliseconds, then the engine waits for its target.
    ASSERT_TRUE(setPosition(START_FEN));
    i64 start = steadyMs();
    std::string out = runLine("go wtime 3000 btime 3000\n");
    i64 took = steadyMs() - start;
    EXPECT_EQ(searchSettings.timeTargetMs, 63);
    EXPECT_LE(ss.nodes, strengthNodeBudget(1350) + 64) << out;
    EXPECT_GE(took, 63 - 1) << out;  // both clocks count whole milliseconds
    EXPECT_LT(took, 315 + 500) << out;
    EXPECT_NE(out.find("bestmove "), std::string::npos) << out;

    // While it waits it answers "isready" and obeys "stop": a minute's clock would
    // have it wait some 1.5 s.
    ASSERT_TRUE(setPosition(START_FEN));
    std::thread later([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sendInput("isready\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        sendInput("stop\n");
    });
    start = steadyMs();
    out = runLine("go wtime 60000 btime 60000\n");
    took = steadyMs() - start;
    later.join();
    EXPECT_GE(searchSettings.timeTargetMs, 1000);
    EXPECT_LT(took, 1000) << out;
    EXPECT_NE(out.find("readyok\n"), std::string::npos) << out;
    EXPECT_NE(out.find("bestmove "), std::string::npos) << out;

    // Off the clock the budget ends the search and the answer comes at once.
    for (const char* go : {"go movetime 5000\n", "go depth 30\n", "go nodes 100000\n"}) {
        ASSERT_TRUE(setPosition(START_FEN));
        start = steadyMs();
        out = runLine(go);
        took = steadyMs() - start;
        EXPECT_LT(took, 2500) << go << out;
        EXPECT_NE(out.find("bestmove "), std::string::npos) << go << out;
    }
}

}  // namespace
