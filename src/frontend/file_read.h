// Reading the engine's input files: the book and the EPD files.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

// The longest line the EPD readers take, in bytes before its line feed.
constexpr std::size_t MAX_TEXT_LINE = 65536;

// Opens the named file for reading raw bytes when it is a regular file; null
// for anything else (a FIFO, a device, a directory) as for a missing file.
// The open never waits: an ordinary open of a FIFO waits for a writer.
std::FILE* openRegularFile(const char* name);

// Opens the named file for reading text, whatever kind of file it is, without
// waiting at the open for the writer of a FIFO (a FIFO without one reads as
// empty). Null when it can't be opened.
std::FILE* openTextFile(const char* name);

// Whether bytes can be read from the file at all (a directory opens but
// can't be read). Leaves the file position where it was.
bool fileReadable(std::FILE* file);

// Reads the next line of the file into line, without its line feed and
// without a carriage return before it. False at the end of the file when
// nothing was left to read.
//
// A line of more than MAX_TEXT_LINE bytes is never held: it comes back as an
// empty line, which the readers take for a line they can't use. In a regular
// file the reading goes on after its line feed; in anything else (a device
// such as /dev/zero, a pipe) the line may never end, and the file counts as
// ended there.
bool readTextLine(std::FILE* file, std::string& line);
