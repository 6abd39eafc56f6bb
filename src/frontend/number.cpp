#include "frontend/number.h"

#include <cstring>

bool readInt(const char* text, i32& out) {
    const char* p = text;
    while (isBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (!isDigit(*p)) return false;
    // Accumulate the magnitude; once it is past the int32 range the rest of
    // the digits cannot bring it back, so it stops growing there.
    i64 magnitude = 0;
    for (; isDigit(*p); ++p) {
        if (magnitude <= static_cast<i64>(INT32_MAX) + 1) magnitude = magnitude * 10 + (*p - '0');
    }
    out = saturate32(negative ? -magnitude : magnitude);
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
