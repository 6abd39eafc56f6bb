// Small helpers for the command texts every layer reads.
#pragma once
#include <cstddef>
#include <string_view>

// Whether text begins with prefix (a text shorter than the prefix never does).
constexpr bool startsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

// True for the characters the C library counts as white space.
constexpr bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The first character of text that is no blank.
constexpr const char* skipBlanks(const char* text) {
    while (isBlank(*text)) ++text;
    return text;
}

// The length of an input line without its line end: the line feed, and a
// carriage return before it (a file or script written on another system).
constexpr std::size_t lineLength(std::string_view line) {
    std::size_t n = line.size();
    if (n > 0 && line[n - 1] == '\n') --n;
    if (n > 0 && line[n - 1] == '\r') --n;
    return n;
}
