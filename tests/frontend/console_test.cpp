/*
 * Feeds single lines to the text console and compares the captured output with exact strings, and
 * the engine's global state with expected values. The run helper goes through consoleCommand,
 * which also reports whether the line was a command; a typed move is none there, so tests that
 * type moves call consoleLine. Settings, position and forceMode are globals, so the effect of one
 * line is still there for the next line of the same test, and several tests depend on that order.
 */
#include "frontend/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/makemove.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/pawn_hash.h"
#include "frontend/front_fixture.h"
#include "moves/legal_move.h"
#include "moves/notation.h"
#include "search/tt.h"

namespace {

class ConsoleTest : public FrontEndTest {
protected:
    void TearDown() override {
        // forceMode is global and MovesInAlgebraicNotation ends with it still on, so without this
        // line a later test that expects it off could fail.
        forceMode = false;
        FrontEndTest::TearDown();
    }
};

// Runs one console line and returns what it printed.
std::string run(const char* line, bool expectCommand = true) {
    captureOutput();
    const bool handled = consoleCommand(line);
    // The captured text is fetched before the EXPECT, so a failure message can't end up in the
    // returned string. The EXPECT is not fatal, and the text comes back even when the handled flag
    // is wrong.
    std::string out = capturedOutput();
    EXPECT_EQ(handled, expectCommand) << line;
    return out;
}

TEST_F(ConsoleTest, StartValuesOfTheSettings) {
    EXPECT_FALSE(uciMode);
    EXPECT_EQ(searchSettings.noTimeLimit, 0);
    EXPECT_EQ(searchSettings.maxDepth, 0);
    EXPECT_EQ(searchSettings.timeBudgetMs, 50000);
    EXPECT_EQ(searchSettings.timeTargetMs, 30000);
    EXPECT_EQ(options.resetTimerOnPonderhit, 0);
    EXPECT_EQ(hashBytes, 32 * MB);
    EXPECT_EQ(pawnHashBytes, 16 * MB);
    EXPECT_EQ(fen(), START_FEN);
}

TEST_F(ConsoleTest, TimeCommandsCombine) {
    // With sd before st the depth limit of 8 stays and noTimeLimit is 0, so depth and time stand
    // side by side. Seconds become milliseconds, 5 to 5000.
    EXPECT_EQ(run("sd 8"), "");
    EXPECT_EQ(run("st 5"), "");
    EXPECT_EQ(searchSettings.maxDepth, 8);
    EXPECT_EQ(searchSettings.noTimeLimit, 0);
    EXPECT_EQ(searchSettings.timeBudgetMs, 5000);
    EXPECT_EQ(searchSettings.fixedTime, 1);

    // The same commands in the other order end with noTimeLimit at 1, so the later command decides
    // whether time counts.
    run("st 5");
    run("sd 6");
    EXPECT_EQ(searchSettings.maxDepth, 6);
    EXPECT_EQ(searchSettings.noTimeLimit, 1);

    run("sd 0");
    EXPECT_EQ(searchSettings.maxDepth, 0);
    EXPECT_EQ(searchSettings.noTimeLimit, 1);
}

TEST_F(ConsoleTest, CommandsWithoutTheirNumberSayHowToWriteThemAndDoNothing) {
    // These values differ from the start settings, so a refused command that wrote a zero or a
    // default would show up below.
    run("sd 7");
    run("st 3");
    run("epdtime 4");
    const SearchSettings before = searchSettings;
    const i64 hashBefore = hashBytes;
    const i64 pawnHashBefore = pawnHashBytes;
    struct UsageCase {
        const char* line;
        const char* message;
    };
    // The rows cover a missing number, a lone trailing blank, text that is no number and a
    // negative depth. Negative numbers are refused for depths here, while hash and epdtime accept
    // them in the tests further down.
    const UsageCase cases[] = {
        {"sd", "usage: sd <depth>\n\n"},
        {"sd abc", "usage: sd <depth>\n\n"},
        {"sd -3", "usage: sd <depth>\n\n"},
        {"sd ", "usage: sd <depth>\n\n"},
        {"st", "usage: st <time>\n\n"},
        {"st x", "usage: st <time>\n\n"},
        {"perft", "usage: perft <depth>\n\n"},
        {"perft abc", "usage: perft <depth>\n\n"},
        {"divide x", "usage: divide <depth>\n\n"},
        {"xperft -1", "usage: xperft <depth>\n\n"},
        {"pawndiv", "usage: pawndiv <depth>\n\n"},
        {"hash", "usage: hash <size>\n\n"},
        {"hash big", "usage: hash <size>\n\n"},
        {"phash x", "usage: phash <size>\n\n"},
        {"epdtime", "usage: epdtime <seconds>\n\n"},
        {"epdtime none", "usage: epdtime <seconds>\n\n"},
        {"force now", "usage: force [on|off]\n\n"},
    };
    for (const UsageCase& c : cases) EXPECT_EQ(run(c.line), c.message) << c.line;
    EXPECT_EQ(searchSettings.maxDepth, 7);
    EXPECT_EQ(searchSettings.noTimeLimit, before.noTimeLimit);
    EXPECT_EQ(searchSettings.timeBudgetMs, 3000);
    EXPECT_EQ(searchSettings.fixedTime, before.fixedTime);
    EXPECT_EQ(hashBytes, hashBefore);
    EXPECT_EQ(pawnHashBytes, pawnHashBefore);
    EXPECT_EQ(epdSeconds, 4);
    EXPECT_FALSE(forceMode);
    EXPECT_EQ(fen(), START_FEN);
    epdSeconds = 0;
}

TEST_F(ConsoleTest, NumbersBeyondTheInt32RangeSaturate) {
    // The limit applies after the change to milliseconds: 3000000 s would be 3000000000 ms, above
    // INT32_MAX (2147483647). The largest number of whole seconds that still fits is 2147483,
    // which gives 2147483000.
    run("st 3000000");
    EXPECT_EQ(searchSettings.timeBudgetMs, INT32_MAX);
    run("st 99999999999999");
    EXPECT_EQ(searchSettings.timeBudgetMs, INT32_MAX);
    run("st 2147483");
    EXPECT_EQ(searchSettings.timeBudgetMs, 2147483000);
    // sd and epdtime store the number without scaling, so here the typed number itself saturates,
    // for epdtime at the lower end too.
    run("sd 99999999999");
    EXPECT_EQ(searchSettings.maxDepth, INT32_MAX);
    run("epdtime 99999999999");
    EXPECT_EQ(epdSeconds, INT32_MAX);
    run("epdtime -99999999999");
    EXPECT_EQ(epdSeconds, INT32_MIN);
    run("epdtime 7");
    EXPECT_EQ(epdSeconds, 7);
    run("epdtime 0");
    EXPECT_EQ(epdSeconds, 0);
}

TEST_F(ConsoleTest, HashSizesAreClamped) {
    struct SizeCase {
        const char* line;
        i64 hashBytes;
        i64 pawnBytes;
    };
    // The rows run in order on the same globals, and each gives both sizes, so a command that
    // touched the other table would be noticed. The hash is held between 8 and 1024 MB and the
    // pawn hash between 8 and 128 MB: -20 gives 8, 4096 gives 1024. The "hash 32" row sets the
    // value that the phash rows expect.
    const SizeCase cases[] = {
        {"hash 4", 8 * MB, 16 * MB},       {"hash 64", 64 * MB, 16 * MB},
        {"hash 0", 8 * MB, 16 * MB},       {"hash -20", 8 * MB, 16 * MB},
        {"hash 4096", 1024 * MB, 16 * MB}, {"hash 99999999999", 1024 * MB, 16 * MB},
        {"hash 32", 32 * MB, 16 * MB},     {"phash 500", 32 * MB, 128 * MB},
        {"phash 2", 32 * MB, 8 * MB},      {"phash 99999999999", 32 * MB, 128 * MB},
    };
    for (const SizeCase& c : cases) {
        EXPECT_EQ(run(c.line), "") << c.line;
        EXPECT_EQ(hashBytes, c.hashBytes) << c.line;
        EXPECT_EQ(pawnHashBytes, c.pawnBytes) << c.line;
    }
}

TEST_F(ConsoleTest, GetfenAndSetboard) {
    EXPECT_EQ(run("getfen"), std::string("\n") + START_FEN + "\n\n");
    const char* kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    EXPECT_EQ(run((std::string("setboard ") + kiwipete).c_str()), "");
    EXPECT_EQ(fen(), kiwipete);
    // A refused FEN leaves the position as it was.
    const char* refused[] = {"setboard", "setboard ", "setboard nonsense",
                             "setboard 8/8/8/8/8/8/8/8 w - - 0 1",
                             "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8/8/8 w KQkq - 0 1"};
    // The refused lines run from the kiwipete position and not from the start position, so a
    // command that fell back to the start or cleared the board would be caught. Among them are a
    // board without kings and one with eleven ranks.
    for (const char* line : refused) {
        EXPECT_EQ(run(line), "Illegal position (FEN) !\n") << line;
        EXPECT_EQ(fen(), kiwipete) << line;
    }
    EXPECT_EQ(run("new"), "");
    EXPECT_EQ(fen(), START_FEN);
}

TEST_F(ConsoleTest, UndoTakesBackTheLastMoveAndNothingAtTheStart) {
    EXPECT_EQ(run("undo"), "");
    EXPECT_EQ(fen(), START_FEN);
    u32 move = 0;
    ASSERT_TRUE(textToMove("e2e4", move));
    ASSERT_TRUE(playMoveIfLegal(move));
    // Makes sure the move changed the position; otherwise the undo below would pass without having
    // done anything.
    ASSERT_NE(fen(), START_FEN);
    EXPECT_EQ(run("undo"), "");
    EXPECT_EQ(fen(), START_FEN);
    EXPECT_EQ(run("undo"), "");
    EXPECT_EQ(fen(), START_FEN);
}

TEST_F(ConsoleTest, EvalPrintsPawnsFromWhitesSideWhateverTheEngineLastPlayed) {
    struct EvalCase {
        const char* fen;
        int whiteSign;  // +1 when the side to move is white
    };
    const EvalCase cases[] = {
        {START_FEN, 1},
        {"4k3/8/8/8/8/8/PPP5/4K3 w - - 0 1", 1},
        {"4k3/pp6/8/8/8/8/PPP5/4K3 b - - 0 1", -1},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 1},
        {"4k3/8/8/8/8/8/8/3QK3 b - - 0 1", -1},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 1},
    };
    for (const EvalCase& c : cases) {
        ASSERT_TRUE(setPosition(c.fen));
        // evaluate() scores from the view of the side to move, so the sign is flipped when Black
        // is to move. The score is in hundredths of a pawn: -925 with Black to move becomes 925
        // and prints as " 9.25 ".
        const int white = evaluate() * c.whiteSign;
        char expected[32];
        std::snprintf(expected, sizeof expected, " %.2f \n", static_cast<float>(white) * 0.01f);
        for (int side : {WHITE, BLACK}) {
            searchSettings.engineSide = side;
            EXPECT_EQ(run("eval"), expected) << c.fen << " engine side " << side;
        }
    }
    // A lone white queen is a large plus for white with either side to move.
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/3QK3 b - - 0 1"));
    searchSettings.engineSide = BLACK;
    // The output starts with a blank, so the second character is the first digit or a minus sign;
    // a score printed from Black's side would begin with " -".
    EXPECT_EQ(run("eval").substr(0, 2), " 9");
}

TEST_F(ConsoleTest, ForceModePlaysMovesWithoutAnAnswer) {
    EXPECT_EQ(run("force"), "");
    EXPECT_TRUE(forceMode);
    // Without force each of these would start a search and play a reply.
    const char* moves[] = {"e2e4", "e7e5", "g1f3"};
    for (const char* m : moves) {
        captureOutput();
        consoleLine(m);
        EXPECT_EQ(capturedOutput(), "") << m;
    }
    // The knight move puts the half-move clock at 1. Black is still to move, so no reply was
    // played.
    EXPECT_EQ(fen(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
    // Refused lines are answered as always and change nothing.
    captureOutput();
    // By now it is Black's turn and e2 is empty, so e2e4 reads as a move but is illegal, while
    // hello reads as no move at all. One capture takes both answers and so checks their order as
    // well.
    consoleLine("e2e4");
    consoleLine("hello");
    EXPECT_EQ(capturedOutput(), "Illegal move\n\nUnknown option: hello\n\n");
    EXPECT_TRUE(forceMode);

    // new and setboard keep the mode.
    run("new");
    EXPECT_TRUE(forceMode);
    run("setboard 4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
    EXPECT_TRUE(forceMode);
    run("force off");
    EXPECT_FALSE(forceMode);
    run("force on");
    EXPECT_TRUE(forceMode);
    // A bare force is no toggle: given twice it leaves the mode on, just as "force off" given
    // twice leaves it off.
    run("force");
    EXPECT_TRUE(forceMode);
    run("force off");
    run("force off");
    EXPECT_FALSE(forceMode);
}

// Algebraic moves at the console are played exactly as their coordinate
// form; an ambiguous or illegal one is an illegal move, a text that is no
// move at all an unknown option.
TEST_F(ConsoleTest, MovesInAlgebraicNotation) {
    struct SanCase {
        const char* fen;
        const char* line;
        const char* coordinate;  // nullptr: refused with the message below
        const char* message;
    };
    const char* illegal = "Illegal move\n\n";
    // Castling kingside gives no check here, yet "0-0+" is accepted below: the check sign is not
    // compared with the board. Zeros serve as well as the letter O.
    const char* castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    // Both knights stand on the third rank and reach d5, so the rank in "N3xd5" settles nothing
    // and the file has to. The capture sign may be left out, as in "Ne3d5".
    const char* knights = "4k3/8/8/3p4/8/2N1N3/8/4K3 w - - 0 1";
    const char* rooks = "3k4/8/8/8/8/8/8/R4RK1 w - - 0 1";
    // These knights share the g-file, so for f3 the rank digit is what tells them apart.
    const char* files = "4k3/8/8/6N1/8/8/8/4K1N1 w - - 0 1";
    const char* pawns = "4k3/8/8/3p4/2P1P3/8/8/4K3 w - - 0 1";
    // A promotion must name its new piece, with or without the equals sign. Plain "a8" is an
    // illegal move, while "a8=K" is not read as a move at all.
    const char* promote = "1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1";
    const SanCase cases[] = {
        {START_FEN, "Nf3", "g1f3", ""},
        {START_FEN, "e4", "e2e4", ""},
        {START_FEN, "Nc3!?", "b1c3", ""},
        {START_FEN, "e2e4", "e2e4", ""},
        {START_FEN, "Nd2", nullptr, illegal},
        {START_FEN, "O-O", nullptr, illegal},
        {START_FEN, "e5", nullptr, illegal},
        {START_FEN, "Ke2", nullptr, illegal},
        {START_FEN, "Qh9", nullptr, "Unknown option: Qh9\n\n"},
        {START_FEN, "hello", nullptr, "Unknown option: hello\n\n"},
        {START_FEN, "Nf3 now", nullptr, "Unknown option: Nf3 now\n\n"},
        {castles, "O-O", "e1g1", ""},
        {castles, "O-O-O", "e1c1", ""},
        {castles, "0-0+", "e1g1", ""},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O-O", "e8c8", ""},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O", "e8g8", ""},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", "O-O", nullptr, illegal},
        {knights, "Nxd5", nullptr, illegal},
        {knights, "N3xd5", nullptr, illegal},
        {knights, "Ncxd5", "c3d5", ""},
        {knights, "Nexd5+", "e3d5", ""},
        {knights, "Ne3d5", "e3d5", ""},
        {rooks, "Rd1", nullptr, illegal},
        {rooks, "Rad1", "a1d1", ""},
        {rooks, "Rfd1+", "f1d1", ""},
        {files, "Nf3", nullptr, illegal},
        {files, "N1f3", "g1f3", ""},
        {files, "N5f3", "g5f3", ""},
        {pawns, "exd5", "e4d5", ""},
        {pawns, "cxd5", "c4d5", ""},
        {pawns, "xd5", nullptr, illegal},
        {pawns, "dxe5", nullptr, illegal},
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "dxe3", "d4e3", ""},
        {promote, "a8=Q", "a7a8q", ""},
        {promote, "a8Q+", "a7a8q", ""},
        {promote, "a8=N", "a7a8n", ""},
        {promote, "axb8=R", "a7b8r", ""},
        {promote, "a8", nullptr, illegal},
        {promote, "a8=K", nullptr, "Unknown option: a8=K\n\n"},
        // A legal move in algebraic notation that names its piece is that
        // move, though the same text read as coordinates names another.
        {"8/2k5/B2b4/8/4R3/8/BN4K1/8 w - - 3 52", "B2c4", "a2c4", ""},
        {"8/2k5/B2b4/8/4R3/8/BN4K1/8 w - - 3 52", "b2c4", "b2c4", ""},
        {"8/2k5/B2b4/8/4R3/8/BN4K1/8 w - - 3 52", "B6c4", "a6c4", ""},
        {"3R4/5k1r/B4p1n/2K2P2/BR6/8/8/1N6 w - - 4 51", "B4b5", "a4b5", ""},
        {"3R4/5k1r/B4p1n/2K2P2/BR6/8/8/1N6 w - - 4 51", "b4b5", "b4b5", ""},
        {"4k3/8/8/6B1/8/8/8/2B1K3 w - - 0 1", "B1e3", "c1e3", ""},
        {"4k3/8/8/6B1/8/8/8/2B1K3 w - - 0 1", "b1e3", nullptr, illegal},
        {"8/bn4k1/8/4r3/8/b2B4/2K5/8 b - - 3 52", "B7c5", "a7c5", ""},
        // Otherwise coordinate text is read as before: no bishop stands on
        // the second rank, so "B2c4" is the knight's move b2c4.
        {"4k3/8/8/8/8/8/1N6/4K3 w - - 0 1", "B2c4", "b2c4", ""},
        {"4k3/8/8/8/8/8/1N6/4K3 w - - 0 1", "B2c5", nullptr, illegal},
    };
    // Force mode keeps the engine from answering, so an accepted move prints nothing and the
    // position afterwards holds just that move. The mode has to last for the whole loop.
    run("force");
    for (const SanCase& c : cases) {
        ASSERT_TRUE(setPosition(c.fen)) << c.fen;
        captureOutput();
        consoleLine(c.line);
        const std::string out = capturedOutput();
        // The outcome is saved first, because the position is then set up again as the reference:
        // unchanged for a refused line, with the coordinate move played on it for an accepted one.
        const std::string after = fen();
        const u64 key = pos.hashKey;
        ASSERT_TRUE(setPosition(c.fen));
        if (c.coordinate == nullptr) {
            EXPECT_EQ(out, c.message) << c.fen << " " << c.line;
            EXPECT_EQ(after, fen()) << c.fen << " " << c.line;
            continue;
        }
        EXPECT_EQ(out, "") << c.fen << " " << c.line;
        u32 move = 0;
        ASSERT_TRUE(textToMove(c.coordinate, move)) << c.coordinate;
        ASSERT_TRUE(playMoveIfLegal(move)) << c.coordinate;
        // Guards against both routes having left the position unmoved, which would let the next
        // two comparisons pass.
        EXPECT_NE(after, c.fen) << c.line;
        EXPECT_EQ(after, fen()) << c.fen << " " << c.line;
        EXPECT_EQ(key, pos.hashKey) << c.fen << " " << c.line;
    }
}

TEST_F(ConsoleTest, GoSearchesPlaysAndEndsForceMode) {
    run("sd 1");
    run("force");
    // Black has a lone king on e8, so whichever move the search picks, the answer starts with
    // "move e8". Black being to move is also what makes engineSide BLACK after go.
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/3QK3 b - - 0 1"));
    const std::string out = run("go");
    EXPECT_NE(out.find("move e8"), std::string::npos) << out;
    EXPECT_FALSE(forceMode);
    EXPECT_EQ(pos.side, WHITE);
    EXPECT_EQ(searchSettings.engineSide, BLACK);
}

TEST_F(ConsoleTest, BoardAndDDrawThePositionFromWhitesSide) {
    ASSERT_TRUE(setPosition("r3k2r/pp3ppp/8/2pP4/8/8/PP3PPP/R3K2R w Kq c6 12 31"));
    char key[32];
    // The key is printed as 16 hex digits with leading zeros, so the line keeps its width for
    // small keys too.
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(pos.hashKey));
    const std::string expected = std::string(
                                     "\n"
                                     "  +-----------------+\n"
                                     "8 | r . . . k . . r |\n"
                                     "7 | p p . . . p p p |\n"
                                     "6 | . . . . . . . . |\n"
                                     "5 | . . p P . . . . |\n"
                                     "4 | . . . . . . . . |\n"
                                     "3 | . . . . . . . . |\n"
                                     "2 | P P . . . P P P |\n"
                                     "1 | R . . . K . . R |\n"
                                     "  +-----------------+\n"
                                     "    a b c d e f g h\n"
                                     "\n"
                                     "side to move:     white\n"
                                     "castling:         Kq\n"
                                     "en passant:       c6\n"
                                     "half-move clock:  12\n"
                                     "full-move number: 31\n"
                                     "fen:              r3k2r/pp3ppp/8/2pP4/8/8/PP3PPP/R3K2R w Kq c6 12 31\n"
                                     "key:              ") +
                                 key + "\n\n";
    EXPECT_EQ(run("board"), expected);
    EXPECT_EQ(run("d"), expected);
    EXPECT_EQ(pos.hashKey, computeHashKey());

    // Black to move, no rights, no en-passant square, every piece kind.
    ASSERT_TRUE(setPosition("1nbqkbn1/8/8/8/8/8/8/1NBQKBN1 b - - 0 1"));
    const std::string out = run("board");
    EXPECT_NE(out.find("8 | . n b q k b n . |\n"), std::string::npos) << out;
    EXPECT_NE(out.find("1 | . N B Q K B N . |\n"), std::string::npos) << out;
    EXPECT_NE(out.find("side to move:     black\ncastling:         -\nen passant:       -\n"),
              std::string::npos)
        << out;
    // The board is only drawn; nothing about the position changes.
    EXPECT_EQ(fen(), "1nbqkbn1/8/8/8/8/8/8/1NBQKBN1 b - - 0 1");
}

TEST_F(ConsoleTest, EpdWithAFileThatCannotBeOpened) {
    EXPECT_EQ(run("epd /nonexistent/quolm/suite.epd"), "error: wrong or missing filename\n\n");
    EXPECT_EQ(run("epd"), "error: wrong or missing filename\n\n");
}

TEST_F(ConsoleTest, VersionAndLinesThatAreNoCommand) {
    EXPECT_EQ(run("version"), "Quolm 0.2.1 QZ\n\n");
    EXPECT_EQ(run(""), "");
    run("isready", false);
    run("e2e4", false);
    run("go\r", false);
    run("dtc on", false);
    // Command words count only as the line's first word.
    const char* notFirst[] = {"e2e4 st", "e2e4 sd 3",         "stop",       "test",
                              "best",    "position startpos", "run perft 3"};
    const SearchSettings before = searchSettings;
    // These lines carry st, sd or perft behind or inside another word, as in "stop" and "best", so
    // a search for the command anywhere in the text would match them.
    for (const char* line : notFirst) EXPECT_EQ(run(line, false), "") << line;
    EXPECT_EQ(searchSettings.timeBudgetMs, before.timeBudgetMs);
    EXPECT_EQ(searchSettings.maxDepth, before.maxDepth);
    EXPECT_EQ(searchSettings.fixedTime, before.fixedTime);
}

}  // namespace
