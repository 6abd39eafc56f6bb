#include "frontend/command_table.h"

#include <gtest/gtest.h>

namespace {

struct TableCase {
    const char* line;
    Command command;
    const char* argument;
};

TEST(FindCommand, MatchesByTheRowsInOrder) {
    const TableCase cases[] = {
        {"", Command::Empty, ""},
        {"uci", Command::Uci, ""},
        {"hash 64", Command::Hash, "64"},
        {"hash", Command::Hash, ""},
        {"hashes 64", Command::Hash, "s 64"},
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
        // Words found anywhere still take the argument from the fixed place.
        {"run perft 4", Command::Perft, "rft 4"},
        {"my xperft", Command::Xperft, "ft"},
        // Anywhere-words win over the later exact ones, and sd/st catch lines
        // that contain them.
        {"stop", Command::SearchTime, "p"},
        {"test", Command::SearchTime, "t"},
        {"position startpos", Command::SearchTime, "ition startpos"},
        {"isdone", Command::SearchDepth, "one"},
        {"setboard getfen", Command::SetBoard, "getfen"},
        {"eval perft 2", Command::Perft, "erft 2"},
    };
    for (const TableCase& c : cases) {
        CommandMatch m{};
        ASSERT_TRUE(findCommand(c.line, m)) << c.line;
        EXPECT_EQ(m.command, c.command) << c.line;
        EXPECT_STREQ(m.argument, c.argument) << c.line;
    }
}

TEST(FindCommand, LinesThatAreNoCommand) {
    const char* lines[] = {
        "e2e4",   "hello",    "isready", "dtc on", "go\r",      "uci\r",  "Go",       "versions",   " go",
        "eval\r", "quit now", "new ",    "undo2",  "benchmark", "helpme", "getfen x", "ucinewgame",
    };
    for (const char* line : lines) {
        CommandMatch m{};
        EXPECT_FALSE(findCommand(line, m)) << line;
    }
}

}  // namespace
