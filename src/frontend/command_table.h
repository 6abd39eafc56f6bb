// The console command words, the order they are tried in and how each one is
// matched against a line.
#pragma once

enum class Command {
    Empty,
    Uci,
    Hash,
    PawnHash,
    Help,
    Version,
    Quit,
    Go,
    Undo,
    New,
    EpdTime,
    EpdTest,
    Epd,
    Xperft,
    Perft,
    Divide,
    PawnDivide,
    GetFen,
    SetBoard,
    SearchDepth,
    SearchTime,
    Bench,
    Eval,
};

struct CommandMatch {
    Command command;
    // The text at the argument's fixed place: the word's length plus one from
    // the start of the line, wherever the word was found; empty when the line
    // is shorter.
    const char* argument;
};

// Finds the first row of the table that matches the line. False when the
// line is no command.
bool findCommand(const char* line, CommandMatch& match);
