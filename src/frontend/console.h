// The console command interpreter and the console main loop.
#pragma once
#include "board/types.h"

extern i32 epdSeconds;
// Set by "force": moves typed at the console are played without the engine
// answering them. "go" and "force off" clear it; "new" and "setboard" keep it.
extern bool forceMode;

bool consoleCommand(const char* line);
// One console line: a command, else a move that is played and, unless in
// force mode, answered by a search.
void consoleLine(const char* line);
[[noreturn]] void consoleLoop();
