// The console command words, the order they are tried in and how each one is
// matched against a line.
#pragma once

enum class Command {
    Empty,
    Uci,
    Hash,
    PawnHash,
    Threads,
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
    Board,
    Force,
    Book,
    Pgn,
    Chess960,
    TablebasePath,
    Tablebase,
    Analyse,
};

struct CommandMatch {
    Command command;
    // The text after the command word and one separator; empty when the line
    // is shorter.
    const char* argument;
    // How the command is written, for the message when its number is missing
    // or no number ("perft <depth>"); empty for the other commands.
    const char* usage;
};

// Finds the first row of the table that matches the line. False when the
// line is no command.
bool findCommand(const char* line, CommandMatch& match);
