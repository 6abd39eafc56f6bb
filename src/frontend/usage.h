// What the program says about its command line: "quolm --help", and the
// answer to arguments it does not take.
#pragma once
#include <cstdio>

// The argument forms, the commands "bench" and "analyse", and where the manual is.
void printUsage(std::FILE* out);
