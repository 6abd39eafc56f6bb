// The harness shared by the fuzz targets that drive the whole engine.
//
// - The engine starts once, with 8 MB tables. It works in a private temporary
//   directory (no "book.bin" unless a target writes one): each input runs
//   there, and the fuzzer's own directory is current again between inputs.
// - Before every input the harness puts back the start-up state: position,
//   settings, search state, cleared tables, closed book, empty input.
// - Standard output goes to memory; fuzzOutput() gives what was printed. While
//   it is written, every "bestmove" of the UCI mode is checked to be legal in
//   the position it is sent for, every console "move" to be the move just
//   played, and every UCI "info" line for numbers in range, its current move
//   and a principal variation of legal moves.
// - Standard input is a pipe: fuzzFeedInput() fills it with text that then
//   ends, fuzzQuietInput() leaves it open with nothing waiting.
// - Time is a fake clock that moves 1 ms per reading, so runs are repeatable.
//   A search stops at its first input poll after fuzzNodeBudget nodes (in the
//   console the count starts again each iteration), and every search of an
//   input stops at its first poll once the input has used fuzzPollBudget polls
//   (a poll comes every 8192 nodes).
// - engineQuit throws EngineQuit instead of ending the process.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/types.h"

struct EngineQuit {};

// Nodes a search may use, and input polls an input may use, before the
// harness stops searches like an expired clock.
extern u64 fuzzNodeBudget;
extern int fuzzPollBudget;

// Whether the output's "bestmove" and console "move" lines are checked as
// replies (true at the start of every run). A target whose commands play and
// search nothing, but echo text from the input at the start of a line (the EPD
// perft runner prints each position's text), turns it off.
extern bool fuzzCheckMoveReplies;

// Starts the engine (once; later calls do nothing).
void fuzzStart();

// One input's run, from the start-up state, in the harness's directory.
struct FuzzRun {
    FuzzRun();
    ~FuzzRun();
    FuzzRun(const FuzzRun&) = delete;
    FuzzRun& operator=(const FuzzRun&) = delete;
};

void fuzzFeedInput(const std::string& text);
void fuzzQuietInput();

// What the engine printed since the last call, and forgets it.
std::string fuzzOutput();

// The input split into lines as the console reads them (pieces of at most
// 511 characters, the line feed removed).
std::vector<std::string> fuzzConsoleLines(const std::uint8_t* data, std::size_t size);

// False for a console line whose work has no small bound in time or memory:
// bench, perft family deeper than 3, tables over 64 MB, files outside the
// working directory. The targets leave such lines out.
bool fuzzConsoleLineBounded(const std::string& line);
// The same for a UCI line (table sizes).
bool fuzzUciLineBounded(const std::string& line);

// Path of the harness's working directory (with a trailing slash).
const std::string& fuzzWorkDir();

// True when the text (a coordinate move, read for the side to move) is a legal
// move of the current position.
bool fuzzIsLegalText(const char* text);
// Number of legal moves of the current position.
int fuzzLegalMoveCount();
