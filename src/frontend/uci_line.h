// The spacing of protocol lines: tokens may be parted by any run of blanks.
#pragma once
#include <string>

// The tokens of line (up to its NUL) parted by single spaces, without blanks
// before the first or after the last, and a line feed at the end when line had one.
void spaceUciLine(const char* line, std::string& out);
