// The UCI protocol loop.
#pragma once

[[noreturn]] void uciLoop();
void uciIdentify();
void uciPosition(const char* args);
void uciGo(const char* args);
