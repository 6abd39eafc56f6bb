// Reading protocol lines of any length from the unbuffered standard input.
#pragma once
#include <cstdio>
#include <string>

// Longest line kept. A longer line is read to its end and dropped whole, so
// that no command is ever carried out on a cut-off part of it.
constexpr std::size_t UCI_LINE_LIMIT = 1 << 20;

enum class LineRead { Line, TooLong, End };

// Reads one line, its line feed kept, byte by byte: nothing past the line
// feed is taken from the stream, so the search's readiness test on the
// descriptor still sees whatever follows. A last line without a line feed is
// returned as it stands; End comes only when nothing at all was left.
LineRead readUciLine(std::FILE* in, std::string& line, std::size_t limit = UCI_LINE_LIMIT);
