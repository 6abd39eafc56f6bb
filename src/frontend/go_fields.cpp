/*
 * Reads count fields straight from the text of a "go" command and reports those that set no limit.
 * readLimitField sorts what follows a keyword into one of four outcomes. reportNoLimit then prints
 * a line for the two outcomes that carry no usable count.
 */
#include "frontend/go_fields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/text.h"
#include "frontend/number.h"

namespace {

constexpr std::string_view GO_KEYWORDS[] = {"searchmoves", "ponder", "wtime",     "btime",
                                            "winc",        "binc",   "movestogo", "depth",
                                            "nodes",       "mate",   "movetime",  "infinite"};

}  // namespace

bool isGoKeyword(std::string_view token) {
    return std::find(std::begin(GO_KEYWORDS), std::end(GO_KEYWORDS), token) != std::end(GO_KEYWORDS);
}

LimitField readLimitField(const char* args, const char* keyword) {
    const char* found = std::strstr(args, keyword);
    if (found == nullptr) return {LimitRead::Absent, 0, {}};
    // The minimum stops at the terminator: for "depth" ending the line, 6 would overshoot the 5
    // characters left.
    const char* at = skipBlanks(found + std::min(std::strlen(keyword) + 1, std::strlen(found)));
    std::size_t length = 0;
    while (at[length] != '\0' && !isBlank(at[length])) ++length;
    const std::string_view token(at, length);
    // In "depth nodes 500", depth has no value.
    if (token.empty() || isGoKeyword(token)) return {LimitRead::NoValue, 0, {}};
    u64 value = 0;
    // Leading digits decide: "12abc" gives 12, while "0" and "-3" fall through.
    if (readU64(at, value) && value > 0) return {LimitRead::Positive, value, {}};
    return {LimitRead::NotPositive, 0, std::string(token)};
}

bool reportNoLimit(const char* keyword, const LimitField& field) {
    if (field.read == LimitRead::NoValue) {
        std::printf("info string %s has no value, searching one iteration\n", keyword);
        return true;
    }
    if (field.read == LimitRead::NotPositive) {
        std::printf("info string %s %s is not a positive number, searching one iteration\n", keyword,
                    field.text.c_str());
        return true;
    }
    return false;
}
