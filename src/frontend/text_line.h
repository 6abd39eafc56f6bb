// Reading whole text lines of any length.
#pragma once
#include <cstdio>
#include <string>

// Reads the next line of the file into line, without its line feed and
// without a carriage return before it. False at the end of the file when
// nothing was left to read.
bool readTextLine(std::FILE* file, std::string& line);
