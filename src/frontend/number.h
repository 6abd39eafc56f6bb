// Decimal numbers read from command text.
#pragma once
#include "board/text.h"
#include "board/types.h"

// Reads a signed decimal the way "%d" does: leading white space, one optional
// sign, then digits up to the first non-digit. Values beyond the int32 range
// saturate. Returns false, leaving out unchanged, when no digit follows.
bool readInt(const char* text, i32& out);

// readInt for a text that must hold nothing but the number (and blanks around
// it): "12", " -3 " are read, "12abc", "1e9" and "" are not.
bool readWholeInt(const char* text, i32& out);

// Reads an unsigned decimal: leading white space, an optional '+', then digits
// up to the first non-digit. Values beyond the u64 range saturate. Returns
// false, leaving out unchanged, when no digit follows (a '-' included).
bool readU64(const char* text, u64& out);

// readInt that reads text without a number as 0.
i32 readLenient(const char* text);

// For commands that need a number: skips white space and reads only when a
// digit comes next. Returns false (out unchanged) otherwise.
bool readCount(const char* text, i32& out);

// The argument of a command at a fixed index of the line: the text from that
// index on, or the empty text when the line is shorter.
const char* argumentAt(const char* line, int index);

// Saturating conversion of a 64-bit value to int32.
constexpr i32 saturate32(i64 v) {
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<i32>(v));
}
