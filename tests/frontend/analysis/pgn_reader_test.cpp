// The PGN reader: what it takes from a game, and what it says about a game it
// can't read, while the games after it are still read.
#include "frontend/analysis/pgn_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/variant.h"
#include "frontend/analysis/pgn_text.h"
#include "frontend/front_fixture.h"
#include "moves/san_write.h"

namespace {

// The moves in SAN, replayed from the game's start.
std::string sanLine(const PgnGame& g) {
    // The mode goes in before the position is set and stays on through the replay, since castling
    // is set up, written and made by its rules.
    chess960Mode = g.chess960;
    setPosition(g.startFen.empty() ? START_FEN : g.startFen.c_str());
    std::string line;
    for (const Move m : g.moves) {
        char san[SAN_BUFFER_SIZE];
        // The SAN is written before the move is made, because it describes the move from the
        // position it is played in: piece, capture, and which of two pieces moves.
        moveToSan(m, san);
        if (!line.empty()) line += ' ';
        line += san;
        makeMove(m);
    }
    // The mode is global, so it is switched off again for whatever the test reads or replays next.
    // The board is left at the end of the game.
    chess960Mode = false;
    return line;
}

class PgnReaderTest : public FrontEndTest {
protected:
    // Clears the mode even when a failed ASSERT ended the test early, so that a Chess960 game
    // can't change how the next test sets up its board.
    void TearDown() override {
        chess960Mode = false;
        FrontEndTest::TearDown();
    }
};

constexpr const char* SCHOLAR =
    "[Event \"Club\"]\n[Site \"Town\"]\n[Date \"2026.12.01\"]\n[Round \"3\"]\n"
    "[White \"Ann \\\"the rook\\\"\"]\n[Black \"Bob\"]\n[Result \"1-0\"]\n\n"
    "1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6?? 4. Qxf7# 1-0\n";

TEST_F(PgnReaderTest, ReadsTheTagsTheMovesAndTheResult) {
    const auto games = readPgnText(SCHOLAR);
    ASSERT_EQ(games.size(), 1u);
    const PgnGame& g = games[0];
    EXPECT_FALSE(g.failed) << g.error;
    EXPECT_EQ(g.number, 1);
    EXPECT_EQ(g.firstLine, 1);
    ASSERT_EQ(g.tags.size(), 7u);
    EXPECT_EQ(g.tags[0].name, "Event");
    EXPECT_EQ(*pgnTag(g, "White"), "Ann \"the rook\"");
    EXPECT_EQ(pgnTag(g, "Annotator"), nullptr);
    EXPECT_EQ(sanLine(g), "e4 e5 Qh5 Nc6 Bc4 Nf6 Qxf7#");
    EXPECT_EQ(g.result, "1-0");
    EXPECT_TRUE(g.startFen.empty());
}

// Whatever decorates the movetext is passed over; only the main line counts.
TEST_F(PgnReaderTest, PassesOverCommentsVariationsNagsAndNumbers) {
    // Each decoration holds something that would mislead a simpler reader: a bracket inside a
    // brace comment, a closing bracket and an open brace after the semicolon, a variation within a
    // variation. The byte order mark, the CRLF line ends, castling written with zeros and a last
    // move number with no move after it must not disturb the main line either.
    const std::string text =
        "\xEF\xBB\xBF[Event \"x\"]\r\n[Result \"*\"]\r\n\r\n"
        "% an escaped line\r\n"
        "1.e4 {a comment (with a bracket} e5 ; to the line's end ) {\r\n"
        "{ a comment\r\nof two lines } 2. Nf3 $1 (2. f4 exf4 (2... d5) 3. Nf3) 2... Nc6!? 3.Bb5 a6 4. 0-0 "
        "Nf6 5...\r\n"
        "*\r\n";
    const auto games = readPgnText(text);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_FALSE(games[0].failed) << games[0].error << " line " << games[0].errorLine;
    EXPECT_EQ(sanLine(games[0]), "e4 e5 Nf3 Nc6 Bb5 a6 O-O Nf6");
    EXPECT_EQ(games[0].result, "*");
}

// The main line's comments are kept where they stand, in one line each; the
// comments of variations are not.
TEST_F(PgnReaderTest, KeepsTheCommentsOfTheMainLine) {
    const std::string text =
        "[Event \"x\"]\n\n"
        "{Club  night,\r\n  board 2} 1. e4 {my usual}\n"
        "e5 {two} {comments} 2. Nf3 ; rest of the line } with a brace\n"
        "2... Nc6 (2... d6 {Philidor} 3. d4) {after the variation} 3. Bb5 {\x01tab\there\x7f} $1 a6 *\n";
    const auto games = readPgnText(text);
    ASSERT_EQ(games.size(), 1u);
    ASSERT_FALSE(games[0].failed) << games[0].error;
    // Entry 0 is the text before the first move and entry k the text after the k-th ply, so six
    // moves give seven entries. Runs of blanks, line ends and control characters become one space,
    // with none at either end, and two comments at the same place are joined by a space. The
    // comment after the variation belongs to 2... Nc6, the last main line move before it.
    const std::vector<std::string> want = {"Club night, board 2",
                                           "my usual",
                                           "two comments",
                                           "rest of the line with a brace",
                                           "after the variation",
                                           "tab here",
                                           ""};
    EXPECT_EQ(games[0].comments, want);
}

// The comments kept of a game stop at their limit, and the game is read on.
TEST_F(PgnReaderTest, TheCommentsOfAGameAreKeptUpToTheirLimit) {
    const std::string word(1000, 'w');
    std::string text = "[Event \"x\"]\n\n1. e4 {";
    // Every round adds 1001 characters, the word and a line end that is read as a space, so five
    // rounds more than the limit divided by 1000 are sure to pass it.
    for (std::size_t i = 0; i < PGN_MAX_COMMENT_TEXT / 1000 + 5; ++i) text += word + "\n";
    text += "} e5 {late} *\n";
    const auto games = readPgnText(text);
    ASSERT_EQ(games.size(), 1u);
    ASSERT_FALSE(games[0].failed) << games[0].error;
    EXPECT_EQ(sanLine(games[0]), "e4 e5");
    ASSERT_EQ(games[0].comments.size(), 3u);
    EXPECT_EQ(games[0].comments[1].size(), PGN_MAX_COMMENT_TEXT);
    EXPECT_EQ(games[0].comments[1].substr(0, 1001), word + " ");
    // The limit is for the whole game and not for one comment: the first long one used it up, so
    // "late" is dropped, while its entry remains and e5 is still read.
    EXPECT_EQ(games[0].comments[2], "");
}

TEST_F(PgnReaderTest, StartsFromTheFenTagAndReadsChess960) {
    // Black moves first in the first game, so its movetext starts with "30...". In the second the
    // kings start on the c-file with rooks on a and e: O-O takes the white king to g1, from where
    // Kh1 is possible, and O-O-O leaves the black king on c8 with the rook on d8, so Kb8 is legal.
    const std::string text =
        "[Event \"Set up\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 30\"]\n\n"
        "30... Kd7 31. e4 *\n\n"
        "[Event \"Random\"]\n[Variant \"Chess960\"]\n[SetUp \"1\"]\n"
        "[FEN \"r1k1r3/pppppppp/8/8/8/8/PPPPPPPP/R1K1R3 w KQkq - 0 1\"]\n\n"
        "1. O-O O-O-O 2. Kh1 Kb8 *\n";
    const auto games = readPgnText(text);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_FALSE(games[0].failed) << games[0].error;
    EXPECT_EQ(games[0].startFen, "4k3/8/8/8/8/8/4P3/4K3 b - - 0 30");
    EXPECT_EQ(sanLine(games[0]), "Kd7 e4");
    EXPECT_FALSE(games[1].failed) << games[1].error;
    EXPECT_TRUE(games[1].chess960);
    EXPECT_EQ(sanLine(games[1]), "O-O O-O-O Kh1 Kb8");
}

struct FaultCase {
    const char* name;
    const char* game;  // the faulty game, the second of three
    int line;          // the fault's line in the file
    const char* error;
    const char* movesBefore;  // the moves read before the fault
};

// Each fault is reported with the game's number and the line, with the moves
// before it (and no text of a comment left open), and the games before and
// after it are read whole.
TEST_F(PgnReaderTest, AFaultyGameIsReportedAndTheNextOneIsRead) {
    // A comment or variation left open is reported at the line where it was opened, not where the
    // reader gave up. Moves in the messages are numbered as in a game: "2. Ke3" for White, "1...
    // Xz9" for Black.
    const FaultCase cases[] = {
        {"illegal move", "[Event \"b\"]\n\n1. e4 e5\n2. Ke3 Nf6 1-0\n", 8, "illegal move 2. Ke3", "e4 e5"},
        {"ambiguous move", "[Event \"b\"]\n[FEN \"4k3/8/8/8/8/8/4N3/4K2N w - - 0 1\"]\n\n1. Ng3 *\n", 8,
         "ambiguous move 1. Ng3", ""},
        {"unreadable move", "[Event \"b\"]\n\n1. e4 Xz9 *\n", 7, "unreadable move 1... Xz9", "e4"},
        {"bad FEN", "[Event \"b\"]\n[SetUp \"1\"]\n[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n\n*\n", 7,
         "FEN tag refused: 8/8/8/8/8/8/8/8 w - - 0 1", ""},
        {"variant", "[Event \"b\"]\n[Variant \"crazyhouse\"]\n\n1. e4 *\n", 6,
         "variant \"crazyhouse\" is not supported", ""},
        {"comment into the next game", "[Event \"b\"]\n\n1. e4 { never closed\ne5\n", 7, "comment not closed",
         "e4"},
        {"variation not closed", "[Event \"b\"]\n\n1. e4 (1. d4 d5\n2. c4 *\n", 7, "variation not closed",
         "e4"},
        {"unopened variation", "[Event \"b\"]\n\n1. e4 ) e5 *\n", 7, "')' without a variation", "e4"},
        {"binary junk", "[Event \"b\"]\n\n1. e4 \x01\x02\xff\xfe e5 *\n", 7, "unexpected byte 0x01", "e4"},
        {"tag value not closed", "[Event \"b\n[Site \"s\"]\n[Round \"r\"]\n\n1. e4 *\n", 5,
         "tag Event: value not closed", ""},
        {"malformed tag", "[Event b]\n[Site \"s\"]\n\n1. e4 *\n", 5, "malformed tag", ""},
        {"bracket in movetext", "[Event \"b\"]\n\n1. e4 [x] e5 *\n", 7, "unexpected character '['", "e4"},
        {"null move", "[Event \"b\"]\n\n1. e4 -- *\n", 7, "null move 1... -- is not supported", "e4"},
        {"long token",
         "[Event \"b\"]\n\n1. e4 aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa *\n", 7,
         "token longer than 64 characters", "e4"},
        {"NAG without number", "[Event \"b\"]\n\n1. e4 $ e5 *\n", 7, "'$' without a number", "e4"},
    };
    const std::string first = "[Event \"a\"]\n\n1. d4 d5 *\n\n";
    // The Event tag at the start of a line is where reading picks up again, even when the fault is
    // a comment that was never closed and would otherwise swallow this game.
    const std::string last = "\n[Event \"c\"]\n\n1. c4 c5 *\n";
    for (const FaultCase& c : cases) {
        const auto games = readPgnText(first + c.game + last);
        ASSERT_EQ(games.size(), 3u) << c.name;
        EXPECT_FALSE(games[0].failed) << c.name;
        EXPECT_EQ(sanLine(games[0]), "d4 d5") << c.name;
        EXPECT_TRUE(games[1].failed) << c.name;
        EXPECT_EQ(games[1].number, 2) << c.name;
        EXPECT_EQ(games[1].errorLine, c.line) << c.name;
        EXPECT_EQ(games[1].error, c.error) << c.name;
        EXPECT_EQ(sanLine(games[1]), c.movesBefore) << c.name;
        // A failed game too has one comment entry more than it has moves. All are empty here, as
        // no case has a closed comment in its main line.
        EXPECT_EQ(games[1].comments, std::vector<std::string>(games[1].moves.size() + 1)) << c.name;
        EXPECT_FALSE(games[2].failed) << c.name << ": " << games[2].error;
        EXPECT_EQ(games[2].number, 3) << c.name;
        EXPECT_EQ(sanLine(games[2]), "c4 c5") << c.name;
    }
}

TEST_F(PgnReaderTest, ACommentLeftOpenAtTheEndOfTheFileIsAFault) {
    const auto games = readPgnText("[Event \"a\"]\n\n1. e4 e5 {\nthe end\n");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_TRUE(games[0].failed);
    EXPECT_EQ(games[0].errorLine, 3);
    EXPECT_EQ(games[0].error, "comment not closed");
}

TEST_F(PgnReaderTest, AGameBeyondThePlyLimitIsAFault) {
    std::string text = "[Event \"long\"]\n\n";
    const char* cycle[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    // The loop includes the limit itself, so it writes 801 plies, one too many. The knights go out
    // and back every four plies, which keeps each move legal for any length, and the repeated
    // positions don't end the game. A line ends after every eighth ply.
    for (int i = 0; i <= PGN_MAX_PLIES; ++i) text += std::string(cycle[i % 4]) + (i % 8 == 7 ? "\n" : " ");
    text += "*\n";
    const auto games = readPgnText(text);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_TRUE(games[0].failed);
    EXPECT_EQ(games[0].error, "game longer than 800 plies");
}

TEST_F(PgnReaderTest, TagsBeyondTheLimitsAreAFault) {
    std::string many = "[Event \"many\"]\n";
    // With the Event tag before them, these 100 tags make 101, one over the limit.
    for (int i = 0; i < PGN_MAX_TAGS; ++i) many += "[T" + std::to_string(i) + " \"v\"]\n";
    many += "\n1. e4 *\n";
    auto games = readPgnText(many);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].error, "more than 100 tags");

    // One byte over the limit for a value, 1025 in all; the message names the tag it belongs to.
    games = readPgnText("[Event \"" + std::string(PGN_MAX_TAG_VALUE + 1, 'x') + "\"]\n\n1. e4 *\n");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].error, "tag Event: value longer than 1024 bytes");
}

// A file of many games is read game by game; a game without tags or without a
// result counts as one too.
TEST_F(PgnReaderTest, ReadsTenThousandGames) {
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "[Event \"g" + std::to_string(i) + "\"]\n\n1. e4 e5 2. Nf3 Nc6 1/2-1/2\n\n";
    // The last game has neither tags nor a result: the result before it ends game 10000, and the
    // moves that follow start a new one.
    const auto games = readPgnText(text + "1. d4\n");
    ASSERT_EQ(games.size(), 10001u);
    // ASSERT stops at the first failed game instead of printing up to 10001 messages.
    for (const PgnGame& g : games) ASSERT_FALSE(g.failed) << g.number << ": " << g.error;
    EXPECT_EQ(*pgnTag(games[9999], "Event"), "g9999");
    EXPECT_EQ(games[9999].moves.size(), 4u);
    EXPECT_EQ(games[9999].result, "1/2-1/2");
    EXPECT_EQ(games[9999].firstLine, 9999 * 4 + 1);
    EXPECT_EQ(games[10000].moves.size(), 1u);
    EXPECT_EQ(games[10000].result, "*");
}

TEST_F(PgnReaderTest, TheResultTagStandsInForAMissingResult) {
    // The first game's movetext stops after the mate with no result, so the next Event tag has to
    // end it, and its own Result tag supplies the "0-1".
    const auto games =
        readPgnText("[Event \"a\"]\n[Result \"0-1\"]\n\n1. f3 e5 2. g4 Qh4#\n\n[Event \"b\"]\n\n1. e4 *\n");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].result, "0-1");
    EXPECT_EQ(games[0].moves.size(), 4u);
    EXPECT_EQ(games[1].result, "*");
}

TEST_F(PgnReaderTest, AnEmptyOrBlankFileHasNoGame) {
    EXPECT_TRUE(readPgnText("").empty());
    // The byte order mark is skipped after blank lines as well, not only at the very start of the
    // text.
    EXPECT_TRUE(readPgnText("\n\r\n  \xEF\xBB\xBF\n").empty());
}

}  // namespace
