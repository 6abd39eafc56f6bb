/*
 * Checks option handling from two sides: the engine's own options must hold their declared
 * defaults, and a small table backed by plain variables goes through printing and setting. Lines
 * pass through a helper that returns the printed reply, while the table's setters change variables
 * the test then compares. Nothing here resets those variables, so the order of the rows matters.
 */
#include "frontend/uci_option.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend/front_fixture.h"

namespace {

using UciOptionTest = FrontEndTest;

TEST_F(UciOptionTest, EveryDefaultIsWhatTheEngineStartsWith) {
    for (const UciOption& option : uciOptions()) {
        // OwnBook holds whether a book file is open, which depends on the
        // working directory rather than on the option.
        if (std::strcmp(option.name, "OwnBook") == 0) continue;
        // A button matches none of these branches, since it has no value to compare.
        if (option.type == OptionType::Spin || option.type == OptionType::Check) {
            EXPECT_EQ(option.held(), option.defaultValue) << option.name;
        }
        if (option.type == OptionType::Spin) {
            EXPECT_LE(option.min, option.defaultValue) << option.name;
            EXPECT_LE(option.defaultValue, option.max) << option.name;
        }
        if (option.type == OptionType::String) {
            EXPECT_STREQ(option.heldText(), option.defaultText) << option.name;
        }
    }
}

// A table of its own shows the reading of every type of option, a string
// option among them.
i32 level = 5;
// Starts at 0 although its row declares 1, so the expected "default true" has to come from the
// table and not from the held value.
i32 toggled = 0;
i32 pressed = 0;
std::string file = "first.bin";

// The lambdas capture nothing and reach the variables above directly, so they can stand in a
// constant table.
constexpr UciOption TABLE[] = {
    {.name = "Level",
     .type = OptionType::Spin,
     .defaultValue = 5,
     .min = -3,
     .max = 20,
     .set = [](i32 v) { level = v; },
     .held = [] { return level; }},
    {.name = "Toggle",
     .type = OptionType::Check,
     .defaultValue = 1,
     .set = [](i32 v) { toggled = v; },
     .held = [] { return toggled; }},
    {.name = "Press Me", .type = OptionType::Button, .set = [](i32) { ++pressed; }},
    {.name = "File",
     .type = OptionType::String,
     .defaultText = "first.bin",
     .setText = [](const char* text) { file = text; },
     .heldText = [] { return file.c_str(); }},
    {.name = "Note",
     .type = OptionType::String,
     .setText = [](const char*) {},
     .heldText = [] { return ""; }},
};

// Takes the line without its leading setoption word and returns the reply to that line.
std::string said(const char* args) {
    captureOutput();
    setOptionFrom(TABLE, args);
    return capturedOutput();
}

TEST_F(UciOptionTest, TheReplyComesFromTheTable) {
    captureOutput();
    printOptionTable(TABLE);
    // Note declares no default text, which the reply shows as the word empty in angle brackets.
    EXPECT_EQ(capturedOutput(),
              "option name Level type spin default 5 min -3 max 20\n"
              "option name Toggle type check default true\n"
              "option name Press Me type button\n"
              "option name File type string default first.bin\n"
              "option name Note type string default <empty>\n");
}

TEST_F(UciOptionTest, TheTableReadsEveryType) {
    struct Case {
        const char* args;
        i32 level;
        i32 toggled;
        // Counts presses: a button fires with or without a value, so two rows take it from 0 to 2.
        int pressed;
        // Text keeps its inner spaces. The word value with nothing after it sets the empty text,
        // while leaving the word out keeps the old one.
        const char* file;
        // A number out of range is clamped and reported, so -9 becomes -3; an unreadable one
        // changes nothing.
        const char* said;
    };
    // Each row applies its line to what the row before left.
    const Case cases[] = {
        {"name Level value 7", 7, 0, 0, "first.bin", ""},
        {"name level value -9", -3, 0, 0, "first.bin",
         "info string Level value -9 is out of range -3..20, Level set to -3\n"},
        {"name Level value seven", -3, 0, 0, "first.bin",
         "info string Level value seven is not a number, Level stays -3\n"},
        {"name Toggle value true", -3, 1, 0, "first.bin", ""},
        {"name Toggle value on", -3, 1, 0, "first.bin",
         "info string Toggle value on is not true or false, Toggle stays true\n"},
        {"name press  me", -3, 1, 1, "first.bin", ""},
        {"name Press Me value 3", -3, 1, 2, "first.bin", ""},
        {"name File value other book.bin", -3, 1, 2, "other book.bin", ""},
        {"name File", -3, 1, 2, "other book.bin",
         "info string File has no value, File stays other book.bin\n"},
        {"name File value", -3, 1, 2, "", ""},
        {"name Nothing value 1", -3, 1, 2, "", "info string unknown option Nothing\n"},
    };
    for (const Case& c : cases) {
        // This call applies the line, so it must come before the variables are compared.
        EXPECT_EQ(said(c.args), c.said) << c.args;
        EXPECT_EQ(level, c.level) << c.args;
        EXPECT_EQ(toggled, c.toggled) << c.args;
        EXPECT_EQ(pressed, c.pressed) << c.args;
        EXPECT_EQ(file, c.file) << c.args;
    }
}

}  // namespace
