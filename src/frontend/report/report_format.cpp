/*
 * Turns moves and numbers into report text in buffers the caller provides, without floating point.
 */
#include "frontend/report/report_format.h"

#include <cstdio>

#include "moves/notation.h"

int reportMoveText(Move move, bool uci, char* buffer) {
    const int n = moveText(move, buffer);
    // Only a fifth character can be a promotion letter, so the squares before it stay untouched.
    if (uci && n == 5 && buffer[4] >= 'A' && buffer[4] <= 'Z') buffer[4] = buffer[4] - 'A' + 'a';
    return n;
}

int formatHundredths(i64 hundredths, char* buffer) {
    const bool negative = hundredths < 0;
    // Splitting the magnitude keeps the sign when the whole part is 0: -5 gives "-0.05".
    const u64 a = negative ? static_cast<u64>(-hundredths) : static_cast<u64>(hundredths);
    return std::snprintf(buffer, PAWNS_TEXT_SIZE, "%s%llu.%02llu", negative ? "-" : "",
                         static_cast<unsigned long long>(a / 100), static_cast<unsigned long long>(a % 100));
}

int formatPawns(int centipawns, char* buffer) { return formatHundredths(centipawns, buffer); }

int decimalLength(u64 n) {
    // Starts at 1 because 0 still takes one digit.
    int len = 1;
    while (n >= 10) {
        n /= 10;
        ++len;
    }
    return len;
}
