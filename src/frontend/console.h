// The console command interpreter and the console main loop.
#pragma once
#include "board/types.h"

extern i32 epdSeconds;

bool consoleCommand(const char* line);
[[noreturn]] void consoleLoop();
