// The UCI options: one table gives each option's name, type, default, range and
// what setting it does, and both the "uci" reply and the reading of "setoption"
// come from it. Option names and the word "value" are matched without regard to
// case, and the words of a name may be parted by any run of blanks.
//
// A spin value must be a whole decimal number: one that is no number keeps the
// option's value, one out of range is clamped to the range, and either answers
// one "info string" saying what the option now holds. A check value is "true" or
// "false" (any case); anything else keeps the value, with the same kind of
// answer. Unknown names get an "info string".
#pragma once
#include <span>

#include "board/types.h"

enum class OptionType : u8 { Spin, Check, Button, String };

struct UciOption {
    const char* name;
    OptionType type;
    i32 defaultValue = 0;  // spin: the number; check: 1 for true, 0 for false
    i32 min = 0;           // spin: the range, both ends allowed
    i32 max = 0;
    const char* defaultText = "";  // string: the text ("" is announced as <empty>)
    // What setting does: a spin gets its number (within the range), a check 1 or
    // 0, a button 0.
    void (*set)(i32 value) = nullptr;
    // What a spin or check option holds now (for the answer to a refused value).
    i32 (*held)() = nullptr;
    // A string option: what setting does, and the text it holds now.
    void (*setText)(const char* text) = nullptr;
    const char* (*heldText)() = nullptr;
};

// The engine's options, in the order the "uci" reply announces them.
std::span<const UciOption> uciOptions();

// One "option ..." line for each option of the table, in its order.
void printOptionTable(std::span<const UciOption> table);
// Carries out "setoption" with args, the text after the command word, on the table.
void setOptionFrom(std::span<const UciOption> table, const char* args);

// printOptionTable and setOptionFrom on the engine's own options.
void printUciOptions();
void uciSetOption(const char* args);
