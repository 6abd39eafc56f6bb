// Reading the engine's input files: the book and the EPD files.
#pragma once
#include <cstdio>
#include <string>

// Whether bytes can be read from the file at all (a directory opens but
// can't be read). Leaves the file position where it was.
bool fileReadable(std::FILE* file);

// Reads the next line of the file into line, without its line feed and
// without a carriage return before it. False at the end of the file when
// nothing was left to read.
bool readTextLine(std::FILE* file, std::string& line);
