#include "frontend/command_table.h"

#include <cstring>

#include "frontend/number.h"

namespace {

enum class Match { Exact, Prefix, Anywhere };

struct CommandRow {
    const char* word;
    Match match;
    Command command;
};

// Tried in this order; the first row that matches decides. The order matters:
// "xperft" contains "perft", "epdtime" and "epdtest" begin with "epd", and
// "sd" and "st" are found anywhere in a line, so a word containing either
// must come before them.
constexpr CommandRow COMMANDS[] = {
    {"uci", Match::Exact, Command::Uci},
    {"hash", Match::Prefix, Command::Hash},
    {"phash", Match::Prefix, Command::PawnHash},
    {"help", Match::Exact, Command::Help},
    {"version", Match::Exact, Command::Version},
    {"quit", Match::Exact, Command::Quit},
    {"go", Match::Exact, Command::Go},
    {"undo", Match::Exact, Command::Undo},
    {"new", Match::Exact, Command::New},
    {"epdtime", Match::Prefix, Command::EpdTime},
    {"epdtest", Match::Prefix, Command::EpdTest},
    {"epd", Match::Prefix, Command::Epd},
    {"xperft", Match::Anywhere, Command::Xperft},
    {"perft", Match::Anywhere, Command::Perft},
    {"divide", Match::Anywhere, Command::Divide},
    {"pawndiv", Match::Anywhere, Command::PawnDivide},
    {"getfen", Match::Exact, Command::GetFen},
    {"setboard", Match::Anywhere, Command::SetBoard},
    {"sd", Match::Anywhere, Command::SearchDepth},
    {"st", Match::Anywhere, Command::SearchTime},
    {"bench", Match::Exact, Command::Bench},
    {"eval", Match::Exact, Command::Eval},
};

bool matches(const char* line, const CommandRow& row) {
    switch (row.match) {
        case Match::Exact:
            return std::strcmp(line, row.word) == 0;
        case Match::Prefix:
            return std::strncmp(line, row.word, std::strlen(row.word)) == 0;
        case Match::Anywhere:
            return std::strstr(line, row.word) != nullptr;
    }
    return false;
}

}  // namespace

bool findCommand(const char* line, CommandMatch& match) {
    if (line[0] == '\0') {
        match = {Command::Empty, line};
        return true;
    }
    for (const CommandRow& row : COMMANDS) {
        if (!matches(line, row)) continue;
        match = {row.command, argumentAt(line, static_cast<int>(std::strlen(row.word)) + 1)};
        return true;
    }
    return false;
}
