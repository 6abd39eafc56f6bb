// The fields of a UCI "go" command: the words that begin them, and the reading
// of the three that bound the search by a count ("depth", "nodes", "mate").
#pragma once
#include <string>
#include <string_view>

#include "board/types.h"

// Whether token is one of the words that begin a field of "go".
bool isGoKeyword(std::string_view token);

// Absent: the keyword is not in the command. NoValue: nothing stands after it, or
// the next field's keyword. NotPositive: what stands there is no number above 0
// (a word, 0 or a negative number). Positive: a count to obey.
enum class LimitRead : u8 { Absent, NoValue, NotPositive, Positive };

struct LimitField {
    LimitRead read;
    u64 value;         // Positive: the count, saturated at the u64 range
    std::string text;  // NotPositive: the text that stands where the count should
};

// Reads a count field: the keyword is looked for anywhere in args and its count
// read as an unsigned decimal right after the keyword and one separator.
LimitField readLimitField(const char* args, const char* keyword);

// A count field that is there but sets no limit (NoValue or NotPositive) asks
// for the smallest search: this prints the "info string" that names the field
// and says so, and returns true. False, printing nothing, otherwise.
bool reportNoLimit(const char* keyword, const LimitField& field);

// A Positive count as an int32, saturated at its range.
constexpr i32 countAsInt(u64 value) { return value > INT32_MAX ? INT32_MAX : static_cast<i32>(value); }
