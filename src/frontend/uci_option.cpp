/*
 * Lists the engine's options and carries out "setoption", both from one constant table whose rows
 * hold a type, a default, limits and small functions that store a value and read it back. A
 * command is split into words, cut into name and value at the word "value", matched against the
 * rows and handed to apply, which checks the value by type before the row's setter runs. Refused
 * and clamped values are answered by reading the option back, so the reply shows what the engine
 * holds and not what was asked for. Printing and setting take the table as a span and can serve
 * another table too.
 */
#include "frontend/uci_option.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/variant.h"
#include "eval/pawn_hash.h"
#include "frontend/book.h"
#include "frontend/engine_options.h"
#include "frontend/number.h"
#include "frontend/table_resize.h"
#include "frontend/tablebase_command.h"
#include "frontend/thread_count.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/strength.h"
#include "search/tablebase/tb_options.h"
#include "search/tt.h"

namespace {

// The parameter is there only to fit the setter type of the table; for a button apply passes 0.
void clearHash(i32) {
    ttClear();
    pawnHashClear();
    std::memset(ss.killer1, 0, sizeof ss.killer1);
    std::memset(ss.killer2, 0, sizeof ss.killer2);
}

void setOwnBook(i32 on) { bookSwitch(on != 0); }

// A name that is no book file keeps the book in use.
void setBookFile(const char* name) {
    // bookName is read after the refusal, so the message names the book that stays in use.
    if (!bookChoose(name))
        std::printf("info string BookFile %s is no book file, BookFile stays %s\n", name, bookName.c_str());
}

constexpr i32 MAX_MOVE_OVERHEAD_MS = 5000;

// Rows are printed in this order. The functions of a row are called without a null check: Spin and
// Check rows need set and held, String rows setText, heldText and defaultText, a Button only set.
// The default is only printed, nothing here stores it, so the variable behind a row must start out
// with the same value. Spin rows need min no larger than max, as std::clamp requires.
constexpr UciOption OPTIONS[] = {
    {.name = "Hash",
     .type = OptionType::Spin,
     .defaultValue = 32,
     .min = 8,
     .max = 1024,
     .set = [](i32 mb) { resizeHashTable(mb); },
     .held = [] { return static_cast<i32>(hashBytes / MB); }},
    {.name = "PawnHash",
     .type = OptionType::Spin,
     .defaultValue = 16,
     .min = 8,
     .max = 128,
     .set = [](i32 mb) { resizePawnHashTable(mb); },
     .held = [] { return static_cast<i32>(pawnHashBytes / MB); }},
    {.name = "Reset Timer On Ponderhit",
     .type = OptionType::Check,
     .defaultValue = 0,
     .set = [](i32 on) { options.resetTimerOnPonderhit = static_cast<u8>(on); },
     .held = [] { return static_cast<i32>(options.resetTimerOnPonderhit); }},
    // True opens the chosen book again, false closes it; it holds whether a book is open.
    {.name = "OwnBook",
     .type = OptionType::Check,
     .defaultValue = 1,
     .set = setOwnBook,
     .held = [] { return static_cast<i32>(options.bookEnabled); }},
    // A book file named relative to the working directory; under the default
    // name the installed book when the working directory has none.
    {.name = "BookFile",
     .type = OptionType::String,
     .defaultText = BOOK_FILE_NAME,
     .setText = setBookFile,
     .heldText = [] { return bookName.c_str(); }},
    {.name = "Ponder",
     .type = OptionType::Check,
     .defaultValue = 0,
     .set = [](i32 on) { options.ponder = static_cast<u8>(on); },
     .held = [] { return static_cast<i32>(options.ponder); }},
    {.name = "MultiPV",
     .type = OptionType::Spin,
     .defaultValue = 1,
     .min = 1,
     .max = MAX_MULTI_PV,
     .set = [](i32 lines) { options.multiPv = lines; },
     .held = [] { return options.multiPv; }},
    {.name = "UCI_LimitStrength",
     .type = OptionType::Check,
     .defaultValue = 0,
     .set = [](i32 on) { options.limitStrength = static_cast<u8>(on); },
     .held = [] { return static_cast<i32>(options.limitStrength); }},
    {.name = "UCI_Elo",
     .type = OptionType::Spin,
     .defaultValue = UCI_ELO_MAX,
     .min = UCI_ELO_MIN,
     .max = UCI_ELO_MAX,
     .set = [](i32 elo) { options.uciElo = elo; },
     .held = [] { return options.uciElo; }},
    {.name = "UCI_Chess960",
     .type = OptionType::Check,
     .defaultValue = 0,
     .set = [](i32 on) { chess960Mode = on != 0; },
     .held = [] { return static_cast<i32>(chess960Mode); }},
    {.name = "Clear Hash", .type = OptionType::Button, .set = clearHash},
    {.name = "Move Overhead",
     .type = OptionType::Spin,
     .defaultValue = 10,
     .min = 0,
     .max = MAX_MOVE_OVERHEAD_MS,
     .set = [](i32 ms) { options.moveOverheadMs = ms; },
     .held = [] { return options.moveOverheadMs; }},
    {.name = "Threads",
     .type = OptionType::Spin,
     .defaultValue = THREADS_MIN,
     .min = THREADS_MIN,
     .max = THREADS_MAX,
     .set = setThreadCount,
     .held = [] { return threadCount; }},
    // Endgame tablebases: the folders of the tables (separated by ':'), the
    // depth and number of men from which the search probes them, and whether a
    // result beyond the fifty-move rule counts as a draw.
    {.name = "SyzygyPath",
     .type = OptionType::String,
     .defaultText = "",
     .setText = setTablebasePath,
     .heldText = [] { return tbOptions.path.c_str(); }},
    {.name = "SyzygyProbeDepth",
     .type = OptionType::Spin,
     .defaultValue = 1,
     .min = 1,
     .max = 100,
     .set = [](i32 plies) { tbOptions.probeDepth = plies; },
     .held = [] { return tbOptions.probeDepth; }},
    {.name = "Syzygy50MoveRule",
     .type = OptionType::Check,
     .defaultValue = 1,
     .set = [](i32 on) { tbOptions.rule50 = on != 0; },
     .held = [] { return static_cast<i32>(tbOptions.rule50); }},
    {.name = "SyzygyProbeLimit",
     .type = OptionType::Spin,
     .defaultValue = 7,
     .min = 0,
     .max = 7,
     .set = [](i32 men) { tbOptions.probeLimit = men; },
     .held = [] { return tbOptions.probeLimit; }},
    {.name = "UCI_ShowWDL",
     .type = OptionType::Check,
     .defaultValue = 0,
     .set = [](i32 on) { options.showWdl = on != 0; },
     .held = [] { return static_cast<i32>(options.showWdl); }},
};

// Changes ASCII capitals only, whatever the locale; other bytes pass through unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares whole texts without regard to case, blanks included, so it serves for option names of
// several words too. The lengths must agree first, which keeps the loop inside both texts: "hash"
// matches "Hash" but not "PawnHash".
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
        // Tested after the blanks are skipped, so trailing blanks make no empty word; the test
        // against room keeps the store below from running past the array.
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

const char* checkText(i32 on) { return on != 0 ? "true" : "false"; }

// What the option holds now, as the "uci" reply would write it.
std::string heldText(const UciOption& option) {
    switch (option.type) {
        case OptionType::Spin:
            return std::to_string(option.held());
        case OptionType::Check:
            return checkText(option.held());
        case OptionType::String:
            return option.heldText();
        default:
            return "";
    }
}

// A refused or clamped value is answered with what the option now holds.
void sayHeld(const UciOption& option, const char* what, const char* now) {
    // With 32 MB held, "abc" for Hash gives "info string Hash value abc is not a number, Hash
    // stays 32".
    std::printf("info string %s %s, %s %s %s\n", option.name, what, option.name, now,
                heldText(option).c_str());
}

// Each refusal returns before a setter is called, so the option keeps its value. Buttons come
// first because they need no value, and one that was sent is ignored.
void apply(const UciOption& option, const std::string& value, bool hasValue) {
    if (option.type == OptionType::Button) {
        option.set(0);
        return;
    }
    // An empty text is a value only for a string option.
    if (!hasValue || (value.empty() && option.type != OptionType::String)) {
        sayHeld(option, "has no value", "stays");
        return;
    }
    if (option.type == OptionType::String) {
        // The pointer is good only until the caller's string goes, so a setter must copy the text
        // it wants to keep. An empty text gets here when "value" ends the line.
        option.setText(value.c_str());
        return;
    }
    if (option.type == OptionType::Check) {
        const int on = checkValue(value);
        if (on >= 0) {
            option.set(on);
            return;
        }
        const std::string what = "value " + value + " is not true or false";
        sayHeld(option, what.c_str(), "stays");
        return;
    }
    i32 number = 0;
    if (!readWholeInt(value.c_str(), number)) {
        const std::string what = "value " + value + " is not a number";
        sayHeld(option, what.c_str(), "stays");
        return;
    }
    // A number outside the limits is not refused but moved to the nearest one: 5000 for Hash is
    // set as 1024, and 2 as 8. Setters of Spin rows therefore never see a value outside min..max
    // when called from here.
    const i32 clamped = std::clamp(number, option.min, option.max);
    option.set(clamped);
    if (clamped == number) return;
    const std::string what = "value " + value + " is out of range " + std::to_string(option.min) + ".." +
                             std::to_string(option.max);
    // Sent after the setter has run, so the figure is the one now held, even if the setter settled
    // for another than the clamped number.
    sayHeld(option, what.c_str(), "set to");
}

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const UciOption> uciOptions() { return OPTIONS; }

void printOptionTable(std::span<const UciOption> table) {
    for (const UciOption& option : table) {
        std::printf("option name %s type ", option.name);
        switch (option.type) {
            case OptionType::Spin:
                std::printf("spin default %d min %d max %d\n", option.defaultValue, option.min, option.max);
                break;
            case OptionType::Check:
                std::printf("check default %s\n", checkText(option.defaultValue));
                break;
            case OptionType::Button:
                std::fputs("button\n", stdout);
                break;
            case OptionType::String:
                // An empty default is written as "<empty>", the protocol's word for an empty
                // string, so that the field is not left blank.
                std::printf("string default %s\n",
                            *option.defaultText != '\0' ? option.defaultText : "<empty>");
                break;
        }
    }
}

// For "name Move Overhead value 50" count is 5 and valueAt is 3, which gives the name "Move
// Overhead" and the value "50". For "name Clear Hash" no "value" is found, valueAt ends equal to
// count and the value stays empty.
void setOptionFrom(std::span<const UciOption> table, const char* args) {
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
    // Joined by single spaces, as the names in the table are written; otherwise a name of several
    // words would match no row.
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
    for (const UciOption& option : table) {
        if (sameWord(name, option.name)) {
            // The last argument tells a "value" with nothing after it from no "value" at all: a
            // String option takes the first as an empty text and refuses the second.
            apply(option, value, valueAt < count);
            return;
        }
    }
    std::printf("info string unknown option %s\n", name.c_str());
}

void printUciOptions() { printOptionTable(OPTIONS); }

void uciSetOption(const char* args) { setOptionFrom(OPTIONS, args); }
