// The console command interpreter and the console main loop.
#pragma once
#include "board/types.h"

extern i32 epdSeconds;
// Set by "force": moves typed at the console are played without the engine
// answering them. "go" and "force off" clear it; "new" and "setboard" keep it.
extern bool forceMode;

bool consoleCommand(const char* line);
// The move a console line that is no command names: a legal move in algebraic
// notation written with its upper-case piece letter is that move, though the
// text also reads as coordinates; otherwise a coordinate move as it stands,
// else a move in algebraic notation. False when the line names no move; the
// move found may still be illegal.
bool readConsoleMove(const char* line, Move& move);
// One console line: a command, else a move that is played and, unless in
// force mode, answered by a search.
void consoleLine(const char* line);
[[noreturn]] void consoleLoop();
