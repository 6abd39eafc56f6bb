// Small helpers for the command texts every layer reads.
#pragma once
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
