// EPD test-suite runner and the perft-file runner.
#pragma once
#include <cstdio>

void epdRun(std::FILE* file, int seconds);
bool epdTest(const char* fileName);
int epdScoreMove(const char* list);
