#include "frontend/uci_option.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/settings.h"
#include "eval/pawn_hash.h"
#include "frontend/book.h"
#include "frontend/number.h"
#include "frontend/table_resize.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/strength.h"
#include "search/tt.h"

namespace {

enum class OptionKind {
    Hash,
    PawnHash,
    ResetTimer,
    OwnBook,
    Ponder,
    MultiPv,
    LimitStrength,
    Elo,
    ClearHash,
    Overhead
};

struct UciOption {
    const char* name;
    OptionKind kind;
};

constexpr UciOption OPTIONS[] = {
    {"Hash", OptionKind::Hash},
    {"PawnHash", OptionKind::PawnHash},
    {"Reset Timer On Ponderhit", OptionKind::ResetTimer},
    {"OwnBook", OptionKind::OwnBook},
    {"Ponder", OptionKind::Ponder},
    {"MultiPV", OptionKind::MultiPv},
    {"UCI_LimitStrength", OptionKind::LimitStrength},
    {"UCI_Elo", OptionKind::Elo},
    {"Clear Hash", OptionKind::ClearHash},
    {"Move Overhead", OptionKind::Overhead},
};

constexpr int MAX_MOVE_OVERHEAD_MS = 5000;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameWord(const std::string& a, const char* b) {
    const std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The words of text, split at any run of blanks.
void splitWords(const char* text, std::string* words, int& count, int room) {
    count = 0;
    const char* p = text;
    for (;;) {
        while (isBlank(*p)) ++p;
        if (*p == '\0' || count == room) return;
        const char* start = p;
        while (*p != '\0' && !isBlank(*p)) ++p;
        words[count++].assign(start, static_cast<std::size_t>(p - start));
    }
}

// "true" is 1, "false" 0, anything else -1.
int checkValue(const std::string& value) {
    if (sameWord(value, "true")) return 1;
    if (sameWord(value, "false")) return 0;
    return -1;
}

void clearHash() {
    ttClear();
    pawnHashClear();
    std::memset(ss.killer1, 0, sizeof ss.killer1);
    std::memset(ss.killer2, 0, sizeof ss.killer2);
}

void apply(OptionKind kind, const std::string& value, bool hasValue) {
    if (kind == OptionKind::ClearHash) {
        clearHash();
        return;
    }
    if (kind == OptionKind::Ponder || !hasValue) return;
    const int flag = checkValue(value);
    switch (kind) {
        case OptionKind::Hash:
            resizeHashTable(std::clamp(readLenient(value.c_str()), 8, 1024));
            break;
        case OptionKind::PawnHash:
            resizePawnHashTable(std::clamp(readLenient(value.c_str()), 8, 128));
            break;
        case OptionKind::ResetTimer:
            if (flag >= 0) settings.resetTimerOnPonderhit = static_cast<u8>(flag);
            break;
        case OptionKind::OwnBook:
            if (flag == 1) bookOpen();
            if (flag == 0) bookClose();
            break;
        case OptionKind::MultiPv:
            settings.multiPv = std::clamp(readLenient(value.c_str()), 1, MAX_MULTI_PV);
            break;
        case OptionKind::LimitStrength:
            if (flag >= 0) settings.limitStrength = static_cast<u8>(flag);
            break;
        case OptionKind::Elo:
            settings.uciElo = std::clamp(readLenient(value.c_str()), UCI_ELO_MIN, UCI_ELO_MAX);
            break;
        case OptionKind::Overhead:
            settings.moveOverheadMs = std::clamp(readLenient(value.c_str()), 0, MAX_MOVE_OVERHEAD_MS);
            break;
        default:
            break;
    }
}

}  // namespace

void printUciOptions() {
    std::fputs(
        "option name Hash type spin default 32 min 8 max 1024\n"
        "option name PawnHash type spin default 16 min 8 max 128\n"
        "option name Reset Timer On Ponderhit type check default false\n"
        "option name OwnBook type check default true\n"
        "option name Ponder type check default false\n",
        stdout);
    std::printf("option name MultiPV type spin default 1 min 1 max %d\n", MAX_MULTI_PV);
    std::fputs("option name UCI_LimitStrength type check default false\n", stdout);
    std::printf("option name UCI_Elo type spin default %d min %d max %d\n", UCI_ELO_MAX, UCI_ELO_MIN,
                UCI_ELO_MAX);
    std::fputs("option name Clear Hash type button\n", stdout);
    std::printf("option name Move Overhead type spin default 10 min 0 max %d\n", MAX_MOVE_OVERHEAD_MS);
}

void uciSetOption(const char* args) {
    constexpr int MAX_WORDS = 64;
    std::string words[MAX_WORDS];
    int count = 0;
    splitWords(args, words, count, MAX_WORDS);
    if (count == 0 || !sameWord(words[0], "name")) {
        std::fputs("info string setoption needs a name\n", stdout);
        return;
    }
    // The name runs up to the word "value"; the value is the rest of the line.
    int valueAt = 1;
    while (valueAt < count && !sameWord(words[valueAt], "value")) ++valueAt;
    std::string name;
    for (int i = 1; i < valueAt; ++i) {
        if (i > 1) name.push_back(' ');
        name += words[i];
    }
    std::string value;
    for (int i = valueAt + 1; i < count; ++i) {
        if (i > valueAt + 1) value.push_back(' ');
        value += words[i];
    }
    for (const UciOption& option : OPTIONS) {
        if (sameWord(name, option.name)) {
            apply(option.kind, value, valueAt < count);
            return;
        }
    }
    std::printf("info string unknown option %s\n", name.c_str());
}
