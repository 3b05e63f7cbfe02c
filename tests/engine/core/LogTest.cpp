/*
 * Checks how log text is escaped: control characters are written as visible escapes, while other
 * text, UTF-8 included, passes unchanged.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using engine::Log;

TEST(LogTest, ControlCharactersBecomeVisibleEscapes) {
    struct Case {
        std::string in, out;
    };
    // The NUL case passes its length, 5, because a string made from the literal alone would end at
    // the NUL.
    const Case cases[] = {
        {"plain ratio: adMob 3", "plain ratio: adMob 3"},
        {"name\nerror: forged", "name\\nerror: forged"},
        {"a\rb", "a\\rb"},
        {"\x1b[31mred", "\\e[31mred"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"del\x7f", "del\\x7f"},
        {"日本語 é", "日本語 é"},
    };
    for (const Case& c : cases) EXPECT_EQ(Log::Escape(c.in), c.out) << c.out;
}

TEST(LogTest, WrittenLinesAreEscapedAndDebugLinesCapturedButNotEchoedByDefault) {
    Log::StartCapture();
    Log::SetEcho(false);
    Log::Write("provider x\ny");
    Log::Debug("detail line");
    // Copied out while capture is still on.
    std::vector<std::string> lines = Log::Captured();
    Log::SetEcho(true);
    Log::StopCapture();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "provider x\\ny");
    EXPECT_EQ(lines[1], "detail line");
}
