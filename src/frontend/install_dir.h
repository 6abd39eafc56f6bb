// Where the files installed with the engine lie: beside the program, in the
// layout "make install" and the Debian package give it (the program in
// <prefix>/games, its data in <prefix>/share/games/quolm), whatever the prefix.
#pragma once
#include <string>

// The data directory, relative to the directory that holds the program.
inline constexpr const char* INSTALLED_DATA_DIR = "../share/games/quolm";

// The path of the installed data file of that name, found from the program's
// own path (/proc/self/exe, links resolved); empty when that can't be read.
std::string installedDataFile(const char* name);
