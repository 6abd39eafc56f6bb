// Finding and checking the table files of a folder before the prober may open
// any of them: the prober believes what a file holds, so a file it would read
// must be whole and of its kind.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// A table file's name: the men of the side with the stronger set, "v", the men
// of the other, each side's king first and its other men in the order Q R B N P,
// then ".rtbw" (WDL) or ".rtbz" (DTZ); at most 7 men in all.
bool isTableFileName(std::string_view name);

// The table a file name belongs to (the name without its extension), and its
// number of men.
std::string_view tableOfFile(std::string_view name);
int tableMen(std::string_view table);

// Why a table file is refused, or nullptr when it may be used: its size is no
// whole table (16 bytes more than a multiple of 64), its first bytes are not
// those of its kind, or it is one of the standard 3- and 4-man files
// (search/tablebase/standard_tables.h) and not byte for byte that file. data
// holds the file's first length bytes (all of them for a standard file), size
// is the file's size.
const char* tableFileFault(std::string_view name, const unsigned char* data, std::size_t length,
                           std::size_t size);

// The table files of one folder.
struct FolderScan {
    bool readable = false;           // the folder could be listed
    std::vector<std::string> files;  // the names of its table files, sorted
    std::string badFile;             // the first file refused, when one is
    std::string fault;               // and why
};
FolderScan scanFolder(const std::string& folder);
