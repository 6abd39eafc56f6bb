// Lines from standard input, read in blocks through the engine's own buffer:
// the console, the UCI loop and the host of a running search take their lines
// from the same buffer, so whatever one of them leaves unread stays for the
// others. The descriptor is read when a reader asks for more, or, once
// inputReaderStart has run, by a reader thread all the time: a line sent while
// the engine searches then reaches the search at its next node (the reader
// raises searchAttention), whatever the search's speed.
#pragma once
#include <cstddef>
#include <string>

#include "board/types.h"

// Longest line kept. A longer line is read to its end and dropped whole, so
// that no command is ever carried out on a cut-off part of it.
constexpr std::size_t INPUT_LINE_LIMIT = 1 << 20;
// Bytes asked of the descriptor by one read.
constexpr std::size_t INPUT_READ_BLOCK = 1 << 16;

// Pending: no whole line is waiting yet (only from takeWaitingLine).
enum class LineRead { Line, TooLong, End, Pending };

struct LineInput {
    int fd;
    std::string data;   // bytes read and not yet taken, from `begin` on
    std::size_t begin;  // first byte not yet taken
    bool ended;         // the descriptor has reported the end of input
    bool dropping;      // inside a line over the limit, discarding to its line feed
};

// Standard input's buffer. It lives as long as the process, so that the reader
// thread never sees it taken down at the exit.
extern LineInput& lineInput;

// Empties the buffer and reads from fd from now on (the standard input by
// default). Not for the buffer that the reader thread fills.
void inputReset(int fd = 0);

// Waits for the next line and returns it, its line feed kept. A last line
// without a line feed is returned as it stands; End comes only when nothing at
// all was left.
LineRead readInputLine(LineInput& in, std::string& line, std::size_t limit = INPUT_LINE_LIMIT);

// The same without ever waiting: takes what has been read (reading what the
// descriptor holds now, when no reader thread does) and returns Pending when
// that makes no whole line (a part of a line stays in the buffer for later).
LineRead takeWaitingLine(LineInput& in, std::string& line, std::size_t limit = INPUT_LINE_LIMIT);

// The console's reading, as fgets into a buffer of `size` bytes reads: up to and
// with the line feed, at most size - 1 bytes, then a NUL (a longer line comes in
// pieces). With wait it waits for a whole line; without, it takes what waits.
// False when there is nothing: at the end of input, and without wait when
// nothing waits.
bool takeConsoleText(LineInput& in, char* buffer, int size, bool wait);

// Waits until more input arrives (or its end) or ms milliseconds have passed.
void waitForInput(LineInput& in, i32 ms);

// A reader thread takes over lineInput's descriptor for the rest of the process
// (when the system gives it one: else the descriptor is read on demand).
void inputReaderStart();
// Whether the reader thread runs.
bool inputReaderRunning();
