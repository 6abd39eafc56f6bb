/*
 * Feeds text lines to findCommand and checks the CommandMatch it fills in. The tests split the
 * outcomes: a recognised line with its command and argument, a recognised line with its usage
 * text, and a line that must be refused. Every test loops over a local array and streams the line
 * into the failure message, so a failing row names itself.
 */
#include "frontend/command_table.h"

#include <gtest/gtest.h>

namespace {

struct TableCase {
    const char* line;
    Command command;
    // Expected m.argument in the first test, but expected m.usage in the second.
    const char* argument;
};

// Rows with a common beginning, such as "epd", "epdtest" and "epdtime", must not be taken for one
// another. The separator, space or tab, is not part of the argument: "hash\t64" gives "64". A
// missing argument must be an empty string, since EXPECT_STREQ treats null as different from "".
TEST(FindCommand, MatchesByTheRowsInOrder) {
    const TableCase cases[] = {
        {"", Command::Empty, ""},
        {"uci", Command::Uci, ""},
        {"hash 64", Command::Hash, "64"},
        {"hash", Command::Hash, ""},
        {"hash\t64", Command::Hash, "64"},
        {"phash 32", Command::PawnHash, "32"},
        {"help", Command::Help, ""},
        {"version", Command::Version, ""},
        {"quit", Command::Quit, ""},
        {"go", Command::Go, ""},
        {"undo", Command::Undo, ""},
        {"new", Command::New, ""},
        {"epdtime 5", Command::EpdTime, "5"},
        {"epdtest perft.epd", Command::EpdTest, "perft.epd"},
        {"epd wac.epd", Command::Epd, "wac.epd"},
        {"epd", Command::Epd, ""},
        {"xperft 3", Command::Xperft, "3"},
        {"perft 4", Command::Perft, "4"},
        {"divide 2", Command::Divide, "2"},
        {"pawndiv 2", Command::PawnDivide, "2"},
        {"getfen", Command::GetFen, ""},
        {"setboard 8/8/8/8/8/8/8/K1k5 w - - 0 1", Command::SetBoard, "8/8/8/8/8/8/8/K1k5 w - - 0 1"},
        {"sd 6", Command::SearchDepth, "6"},
        {"st 5", Command::SearchTime, "5"},
        {"bench", Command::Bench, ""},
        {"eval", Command::Eval, ""},
        {"board", Command::Board, ""},
        {"d", Command::Board, ""},
        {"force", Command::Force, ""},
        {"force off", Command::Force, "off"},
        // The first word decides; what follows it is the argument.
        {"setboard getfen", Command::SetBoard, "getfen"},
        {"perft 4 sd 3", Command::Perft, "4 sd 3"},
        {"sd st 5", Command::SearchDepth, "st 5"},
        {"epdtest", Command::EpdTest, ""},
    };
    for (const TableCase& c : cases) {
        // A fresh match for each row keeps an earlier row's result from hiding a field left unset.
        CommandMatch m{};
        ASSERT_TRUE(findCommand(c.line, m)) << c.line;
        EXPECT_EQ(m.command, c.command) << c.line;
        EXPECT_STREQ(m.argument, c.argument) << c.line;
    }
}

// Finding a command does not validate its argument: "perft x" still matches, and the usage text
// comes with the match.
TEST(FindCommand, CommandsThatNeedANumberKnowHowTheyAreWritten) {
    const TableCase cases[] = {
        {"perft x", Command::Perft, "perft <depth>"},
        {"xperft", Command::Xperft, "xperft <depth>"},
        {"divide", Command::Divide, "divide <depth>"},
        {"pawndiv", Command::PawnDivide, "pawndiv <depth>"},
        {"sd", Command::SearchDepth, "sd <depth>"},
        {"st", Command::SearchTime, "st <time>"},
        {"hash", Command::Hash, "hash <size>"},
        {"phash", Command::PawnHash, "phash <size>"},
        {"epdtime", Command::EpdTime, "epdtime <seconds>"},
        {"force x", Command::Force, "force [on|off]"},
    };
    for (const TableCase& c : cases) {
        CommandMatch m{};
        ASSERT_TRUE(findCommand(c.line, m)) << c.line;
        EXPECT_EQ(m.command, c.command) << c.line;
        EXPECT_STREQ(m.usage, c.argument) << c.line;
    }
}

// A command word must match exactly and end at a separator, so "hash64" and "Go" fail. For words
// without an argument even a trailing space or "\r" is refused, as in "new ".
TEST(FindCommand, LinesThatAreNoCommand) {
    const char* lines[] = {
        "e2e4",
        "hello",
        "isready",
        "dtc on",
        "go\r",
        "uci\r",
        "Go",
        "versions",
        " go",
        "eval\r",
        "quit now",
        "new ",
        "undo2",
        "benchmark",
        "helpme",
        "getfen x",
        "ucinewgame",
        // Command words that are not the line's first word, or only begin it.
        "e2e4 st",
        "e2e4 sd 3",
        "stop",
        "test",
        "best",
        "position startpos",
        "isdone",
        "run perft 4",
        "my xperft",
        "eval perft 2",
        "hashes 64",
        "hash64",
        "perft4",
        "sdx 3",
        "epdfile x",
        "phash32",
        " perft 4",
        "board x",
        "dd",
        "d4",
        "forced",
        "D",
    };
    for (const char* line : lines) {
        CommandMatch m{};
        EXPECT_FALSE(findCommand(line, m)) << line;
    }
}

}  // namespace
