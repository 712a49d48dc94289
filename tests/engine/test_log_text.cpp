// Outside text in the log: escaped so that it stays on its own line and cannot pose as another,
// and cut with its length told.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace {

struct Case {
    const char* name;
    std::string text;
    std::string logged;
};

TEST(LogText, EscapesWhatCouldBreakOrForgeALine) {
    const Case cases[] = {
        {"plain", "{\"isSuccess\":1,\"channel\":\"x\"}", "{\"isSuccess\":1,\"channel\":\"x\"}"},
        {"forged line", "1\n[12:00:00.000] [error] FORGED LINE",
         "1\\n[12:00:00.000] [error] FORGED LINE"},
        {"carriage return and tab", "a\rb\tc", "a\\rb\\tc"},
        {"terminal escape", "\x1b[2Jx\x7f", "\\x1b[2Jx\\x7f"},
        {"nul", std::string("a\0b", 3), "a\\x00b"},
        {"C1 control",
         "a\xC2\x9B"
         "b",
         "a\\u009bb"},
        {"line separators",
         "a\xE2\x80\xA8"
         "b\xE2\x80\xA9",
         "a\\u2028b\\u2029"},
        {"not UTF-8",
         "a\xff\xfe"
         "b\xC3",
         "a\\xff\\xfeb\\xc3"},
        {"surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"text kept", "ç ₹ 中文 😀 \\n", "ç ₹ 中文 😀 \\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::logText(c.text), c.logged) << c.name;
}

TEST(LogText, CutsALongTextAndTellsItsLength) {
    const std::string body(2 << 20, 'x');
    EXPECT_EQ(engine::logText(body), std::string(200, 'x') + "... (2097152 bytes)");
    EXPECT_EQ(engine::logText(std::string(200, 'y')), std::string(200, 'y'));
    EXPECT_EQ(engine::logText("abcdef", 3), "abc... (6 bytes)");
    // Never inside a character: the euro sign (3 bytes) at bytes 2-4 goes whole.
    EXPECT_EQ(engine::logText("ab\xE2\x82\xAC"
                              "cd",
                              4),
              "ab... (7 bytes)");
    // A cut escape never leaves half of it: the limit counts the text's own bytes.
    EXPECT_EQ(engine::logText(std::string(10, '\n'), 2), "\\n\\n... (10 bytes)");
}

}  // namespace
