// Protocol lines from standard input, read in blocks through the engine's own
// buffer: the UCI loop and the search's poll take lines from the same buffer,
// so whatever one of them leaves unread stays for the other.
#pragma once
#include <cstddef>
#include <string>

// Longest line kept. A longer line is read to its end and dropped whole, so
// that no command is ever carried out on a cut-off part of it.
constexpr std::size_t UCI_LINE_LIMIT = 1 << 20;
// Bytes asked of the descriptor by one read.
constexpr std::size_t UCI_READ_BLOCK = 1 << 16;

// Pending: no whole line is waiting yet (only from takeWaitingUciLine).
enum class LineRead { Line, TooLong, End, Pending };

struct UciInput {
    int fd;
    std::string data;   // bytes read and not yet taken, from `begin` on
    std::size_t begin;  // first byte not yet taken
    bool ended;         // the descriptor has reported the end of input
    bool dropping;      // inside a line over the limit, discarding to its line feed
};

extern UciInput uciInput;

// Empties the buffer and reads from fd from now on (the standard input by default).
void uciInputReset(int fd = 0);

// Waits for the next line and returns it, its line feed kept. A last line
// without a line feed is returned as it stands; End comes only when nothing at
// all was left.
LineRead readUciLine(UciInput& in, std::string& line, std::size_t limit = UCI_LINE_LIMIT);

// The same without ever waiting: reads what the descriptor holds now and
// returns Pending when that makes no whole line (a part of a line stays in the
// buffer for later).
LineRead takeWaitingUciLine(UciInput& in, std::string& line, std::size_t limit = UCI_LINE_LIMIT);
