#include "frontend/uci.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/makemove.h"
#include "board/position.h"
#include "frontend/book.h"
#include "frontend/front_fixture.h"
#include "moves/legal_move.h"
#include "moves/notation.h"
#include "search/search_state.h"

namespace {

class UciTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        settings.uciMode = 1;
    }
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
    uciPosition("fen 8/8/8 w - - 0 1 moves e2e4\n");
    // The FEN was refused and left the start position; the move list ran on it.
    EXPECT_EQ(fen(), fenAfter("e2e4"));
    // "fen" at the very end of the line: the reader gets an empty text.
    ASSERT_TRUE(setPosition(START_FEN));
    uciPosition("fen");
    EXPECT_EQ(fen(), START_FEN);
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
    ASSERT_TRUE(setPosition(START_FEN));
    captureOutput();
    uciGo("wtime 200 btime 100000 winc 0 binc 0\n");
    std::string out = capturedOutput();
    EXPECT_EQ(out.rfind("bestmove ", 0) == std::string::npos, false);
    EXPECT_EQ(settings.timeBudgetMs, 25);
    EXPECT_EQ(settings.timeTargetMs, 5);
    EXPECT_EQ(settings.noTimeLimit, 0);
    EXPECT_EQ(settings.fixedTime, 0);
    EXPECT_EQ(settings.maxDepth, 50);
    EXPECT_EQ(fen(), START_FEN);

    uciPosition("startpos moves e2e4\n");
    captureOutput();
    uciGo("wtime 100000 btime 400 movestogo 1\n");
    capturedOutput();
    // min(time / 2, time - 500) is negative: the search still gets a minimum.
    EXPECT_EQ(settings.timeBudgetMs, 1);
    EXPECT_EQ(settings.timeTargetMs, 200);

    captureOutput();
    uciGo("movetime 40\n");
    capturedOutput();
    EXPECT_EQ(settings.timeBudgetMs, 39);
    EXPECT_EQ(settings.timeTargetMs, 200);
    EXPECT_EQ(settings.fixedTime, 1);
}

TEST_F(UciTest, GoDepthLeavesTheClockFieldsAlone) {
    settings.timeBudgetMs = 1234;
    settings.timeTargetMs = 567;
    settings.fixedTime = 1;
    captureOutput();
    uciGo("depth 2\n");
    const std::string out = capturedOutput();
    EXPECT_NE(out.find("bestmove "), std::string::npos);
    EXPECT_EQ(settings.maxDepth, 2);
    EXPECT_EQ(settings.noTimeLimit, 1);
    EXPECT_EQ(settings.timeBudgetMs, 1234);
    EXPECT_EQ(settings.timeTargetMs, 567);
    EXPECT_EQ(settings.fixedTime, 1);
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
        "7k/8/8/8/8/8/8/K6R w - - 0 1",
        "4k3/8/8/8/8/8/r7/4K3 w - - 0 1",
    };
    const char* goes[] = {"\n",        "wtime 0 btime 0\n", "wtime 1 btime 1\n", "movetime 1\n",
                          "depth 1\n", "depth -5\n",        "depth 0\n"};
    for (const char* f : fens) {
        for (const char* go : goes) {
            ASSERT_TRUE(setPosition(f));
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

std::string runLine(const char* line) {
    captureOutput();
    uciCommand(line);
    return capturedOutput();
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
    EXPECT_EQ(settings.hashBytes, 64 * 1048576);
    runLine("setoption   name  PawnHash \t value   32\n");
    EXPECT_EQ(settings.pawnHashBytes, 32 * 1048576);
    runLine(" setoption name  Reset   Timer On\tPonderhit   value  true\n");
    EXPECT_EQ(settings.resetTimerOnPonderhit, 1);
    runLine("setoption name Reset Timer On Ponderhit\tvalue\tfalse\n");
    EXPECT_EQ(settings.resetTimerOnPonderhit, 0);
}

TEST_F(UciTest, GoReadsItsNumbersAfterAnySpacing) {
    ASSERT_TRUE(setPosition(START_FEN));
    settings.maxDepth = 0;
    captureOutput();
    uciCommand("  go   depth \t 2 \n");
    const std::string out = capturedOutput();
    EXPECT_EQ(settings.maxDepth, 2);
    EXPECT_NE(out.find("bestmove "), std::string::npos) << out;
}

TEST_F(UciTest, HashOptions) {
    struct OptionCase {
        const char* line;
        i64 hashBytes;
        i64 pawnBytes;
    };
    const OptionCase cases[] = {
        {"setoption name Hash value 64\n", 64 * MB, 16 * MB},
        {"setoption name Hash value 1\n", 8 * MB, 16 * MB},
        {"setoption name Hash value 99999999999\n", 1024 * MB, 16 * MB},
        {"setoption name Hash value\n", 8 * MB, 16 * MB},
        {"setoption name Hash value 32", 32 * MB, 16 * MB},
        {"setoption name PawnHash value 500\n", 32 * MB, 128 * MB},
        {"setoption name PawnHash value -7\n", 32 * MB, 8 * MB},
        {"setoption name PawnHash value 16\n", 32 * MB, 16 * MB},
    };
    for (const OptionCase& c : cases) {
        EXPECT_EQ(runLine(c.line), "") << c.line;
        EXPECT_EQ(settings.hashBytes, c.hashBytes) << c.line;
        EXPECT_EQ(settings.pawnHashBytes, c.pawnBytes) << c.line;
    }
}

TEST_F(UciTest, ResetTimerOnPonderhitOption) {
    runLine("setoption name Reset Timer On Ponderhit value true\n");
    EXPECT_EQ(settings.resetTimerOnPonderhit, 1);
    runLine("setoption name Reset Timer On Ponderhit value maybe\n");
    EXPECT_EQ(settings.resetTimerOnPonderhit, 1);
    runLine("setoption name Reset Timer On Ponderhit value false\n");
    EXPECT_EQ(settings.resetTimerOnPonderhit, 0);
    // The name at the very end of a line reads past nothing.
    runLine("Reset Timer On Ponderhit");
    EXPECT_EQ(settings.resetTimerOnPonderhit, 0);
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
    EXPECT_EQ(settings.bookEnabled, 0);
    runLine("setoption name OwnBook value true\n");
    EXPECT_EQ(settings.bookEnabled, 1);
    // A book move is answered at once, without a ponder move.
    EXPECT_EQ(runLine("go depth 5\n"), "bestmove e2e4 \n");
    EXPECT_EQ(fen(), START_FEN);
    runLine("setoption name OwnBook value false\n");
    EXPECT_EQ(settings.bookEnabled, 0);
    EXPECT_NE(runLine("go depth 1\n").find("info"), std::string::npos);

    std::remove("book.bin");
    EXPECT_EQ(chdir(old), 0);
    std::free(old);
    rmdir(dir);
}

}  // namespace
