// The pieces of PGN text that every game the engine writes is made of: tag
// pairs, and movetext tokens joined into lines of at most 79 characters.
#pragma once
#include <cstddef>
#include <string>

constexpr std::size_t PGN_LINE_MAX = 79;

// Appends [name "value"] and a line feed, with '"' and '\' escaped in the value.
void addTag(std::string& text, const char* name, const char* value);
// Appends a movetext token after a space, or on a new line where the token
// would make the line longer than PGN_LINE_MAX; lineLength follows the line.
void addToken(std::string& movetext, std::size_t& lineLength, const std::string& token);
