// The UCI protocol loop.
#pragma once

[[noreturn]] void uciLoop();
void uciIdentify();
// Carries out one protocol line, its line feed included, read between searches.
void uciCommand(const char* line);
void uciPosition(const char* args);
void uciGo(const char* args);
