#include "frontend/number.h"

#include <cstring>

namespace {

// The reading of readInt: nullptr (out unchanged) when no digit follows, else
// the first character after the digits.
const char* scanInt(const char* text, i32& out) {
    const char* p = skipBlanks(text);
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (!isDigit(*p)) return nullptr;
    // Accumulate the magnitude; once it is past the int32 range the rest of
    // the digits cannot bring it back, so it stops growing there.
    i64 magnitude = 0;
    for (; isDigit(*p); ++p) {
        if (magnitude <= static_cast<i64>(INT32_MAX) + 1) magnitude = magnitude * 10 + (*p - '0');
    }
    out = saturate32(negative ? -magnitude : magnitude);
    return p;
}

}  // namespace

bool readInt(const char* text, i32& out) { return scanInt(text, out) != nullptr; }

bool readWholeInt(const char* text, i32& out) {
    i32 value = 0;
    const char* end = scanInt(text, value);
    if (end == nullptr || *skipBlanks(end) != '\0') return false;
    out = value;
    return true;
}

bool readU64(const char* text, u64& out) {
    const char* p = skipBlanks(text);
    if (*p == '+') ++p;
    if (!isDigit(*p)) return false;
    u64 value = 0;
    for (; isDigit(*p); ++p) {
        const u64 digit = static_cast<u64>(*p - '0');
        value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
    }
    out = value;
    return true;
}

i32 readLenient(const char* text) {
    i32 v = 0;
    readInt(text, v);
    return v;
}

bool readCount(const char* text, i32& out) {
    const char* p = text;
    while (isBlank(*p)) ++p;
    if (!isDigit(*p)) return false;
    return readInt(p, out);
}

const char* argumentAt(const char* line, int index) {
    const std::size_t length = std::strlen(line);
    return static_cast<std::size_t>(index) <= length ? line + index : line + length;
}
