/*
 * Turns a console line into a command, its argument text and its usage message. findCommand
 * handles the empty line itself, then walks COMMANDS and takes the first row that matches accepts.
 * The result points into the caller's line, so that buffer must outlive the match.
 */
#include "frontend/command_table.h"

#include <cstring>

#include "frontend/number.h"

namespace {

// Exact: the whole line is the word. Word: the line's first word is the word,
// and the command's argument follows it.
enum class Match { Exact, Word };

struct CommandRow {
    const char* word;
    Match match;
    Command command;
    const char* usage;
};

// Tried in this order; the first row that matches decides. A command is only
// ever the first word of a line, so "e2e4 st" or "test" are no commands.
// clang-format off
constexpr CommandRow COMMANDS[] = {
    {"uci", Match::Exact, Command::Uci, ""},
    {"hash", Match::Word, Command::Hash, "hash <size>"},
    {"phash", Match::Word, Command::PawnHash, "phash <size>"},
    {"threads", Match::Word, Command::Threads, "threads <n>"},
    {"help", Match::Exact, Command::Help, ""},
    {"version", Match::Exact, Command::Version, ""},
    {"quit", Match::Exact, Command::Quit, ""},
    {"go", Match::Exact, Command::Go, ""},
    {"undo", Match::Exact, Command::Undo, ""},
    {"new", Match::Exact, Command::New, ""},
    {"epdtime", Match::Word, Command::EpdTime, "epdtime <seconds>"},
    {"epdtest", Match::Word, Command::EpdTest, ""},
    {"epd", Match::Word, Command::Epd, ""},
    {"xperft", Match::Word, Command::Xperft, "xperft <depth>"},
    {"perft", Match::Word, Command::Perft, "perft <depth>"},
    {"divide", Match::Word, Command::Divide, "divide <depth>"},
    {"pawndiv", Match::Word, Command::PawnDivide, "pawndiv <depth>"},
    {"getfen", Match::Exact, Command::GetFen, ""},
    {"setboard", Match::Word, Command::SetBoard, ""},
    {"sd", Match::Word, Command::SearchDepth, "sd <depth>"},
    {"st", Match::Word, Command::SearchTime, "st <time>"},
    {"bench", Match::Exact, Command::Bench, ""},
    {"eval", Match::Exact, Command::Eval, ""},
    {"board", Match::Exact, Command::Board, ""},
    {"d", Match::Exact, Command::Board, ""},
    {"force", Match::Word, Command::Force, "force [on|off]"},
    {"book", Match::Word, Command::Book, "book <file>"},
    {"pgn", Match::Word, Command::Pgn, ""},
    {"chess960", Match::Word, Command::Chess960, "chess960 on|off"},
    {"tbpath", Match::Word, Command::TablebasePath, ""},
    {"tb", Match::Exact, Command::Tablebase, ""},
    {"analyse", Match::Word, Command::Analyse, ""},
    {"analyze", Match::Word, Command::Analyse, ""},
};
// clang-format on

bool matches(const char* line, const CommandRow& row) {
    switch (row.match) {
        case Match::Exact:
            // The comparison covers the whole line, so "go 5" is not the command "go".
            return std::strcmp(line, row.word) == 0;
        case Match::Word: {
            const std::size_t length = std::strlen(row.word);
            // The character after the word must end the line or be a blank. Thus "epdtest x" does
            // not match the row "epd", as a 't' follows, and neither row has to stand before the
            // other.
            return std::strncmp(line, row.word, length) == 0 &&
                   (line[length] == '\0' || isBlank(line[length]));
        }
    }
    return false;
}

}  // namespace

bool findCommand(const char* line, CommandMatch& match) {
    if (line[0] == '\0') {
        // No row has an empty word, so an empty line would otherwise count as unknown. The line
        // itself serves as the empty argument.
        match = {Command::Empty, line, ""};
        return true;
    }
    for (const CommandRow& row : COMMANDS) {
        if (!matches(line, row)) continue;
        // In "perft 5" the word has 5 characters, so the argument starts at offset 6. For "perft"
        // alone that offset lies behind the terminator, so adding it to the pointer without a
        // check would leave the text.
        match = {row.command, argumentAt(line, static_cast<int>(std::strlen(row.word)) + 1), row.usage};
        return true;
    }
    return false;
}
