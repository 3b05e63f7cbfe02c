#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/FixedFontMetrics.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {

// Size 10: wide characters advance 10, others 5; lines are 10 apart, first baseline 8 below the
// top.
LayoutSettings Box(float width, float height = 100) {
    LayoutSettings s;
    s.fontSize = 10;
    s.boxWidth = width;
    s.boxHeight = height;
    return s;
}

// The text of each line, from the glyphs' baselines.
std::vector<std::string> Lines(const TextLayout& layout) {
    std::vector<std::string> lines;
    float baseline = 1e9f;
    for (const auto& g : layout.glyphs) {
        if (g.baseline != baseline) {
            lines.emplace_back();
            baseline = g.baseline;
        }
        lines.back() += EncodeUtf8(std::u32string(1, g.codepoint));
    }
    return lines;
}

TextLayout Lay(const char* text, const LayoutSettings& s) {
    FixedFontMetrics metrics;
    return LayOutText(ParseRichText(text), s, metrics);
}

struct WrapCase {
    const char* text;
    float width;
    std::vector<std::string> lines;
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, BreaksLines) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(Lines(Lay(c.text, Box(c.width))), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrapTest,
                         ::testing::Values(
                             // CJK breaks between any two characters.
                             WrapCase{"天照大御神", 30, {"天照大", "御神"}},
                             // Latin breaks at spaces; the space itself is not drawn.
                             WrapCase{"ab cd ef", 20, {"ab", "cd", "ef"}},
                             WrapCase{"ab cd ef", 35, {"abcd", "ef"}},
                             WrapCase{"ab cd ef", 40, {"abcdef"}},
                             // A word wider than the box breaks where it overflows.
                             WrapCase{"abcdefgh", 20, {"abcd", "efgh"}},
                             // Closing punctuation stays with the character before it.
                             WrapCase{"天照。", 20, {"天", "照。"}},
                             // Latin after CJK may break at the script change.
                             WrapCase{"天照ab", 25, {"天照", "ab"}},
                             // Explicit line breaks, including an empty line.
                             WrapCase{"ab\n\ncd", 100, {"ab", "cd"}},
                             WrapCase{"ab cd", 0, {"abcd"}}));

TEST(TextLayoutTest, CharacterIndicesSkipTagsAndCountSpaces) {
    TextLayout layout = Lay("<b>a</b> <color=red>b</color>", Box(100));
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_EQ(layout.glyphs[0].characterIndex, 0);
    EXPECT_EQ(layout.glyphs[1].characterIndex, 2);
    EXPECT_TRUE(layout.glyphs[1].hasColor);
    EXPECT_FLOAT_EQ(layout.glyphs[1].x, 10);
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    LayoutSettings s = Box(100, 50);
    EXPECT_FLOAT_EQ(Lay("天照", s).glyphs[0].x, 0);
    EXPECT_FLOAT_EQ(Lay("天照", s).glyphs[0].baseline, 42);  // 50 - ascent 8
    s.horizontal = HorizontalAlignment::Center;
    s.vertical = VerticalAlignment::Middle;
    EXPECT_FLOAT_EQ(Lay("天照", s).glyphs[0].x, 40);
    EXPECT_FLOAT_EQ(Lay("天照", s).glyphs[0].baseline, 22);  // content 10 high, centred: top at 30
    s.horizontal = HorizontalAlignment::Right;
    s.vertical = VerticalAlignment::Bottom;
    EXPECT_FLOAT_EQ(Lay("天照", s).glyphs[0].x, 80);
    EXPECT_FLOAT_EQ(Lay("天照", s).glyphs[0].baseline, 2);
}

TEST(TextLayoutTest, TrailingSpacesDoNotShiftRightAlignedLines) {
    LayoutSettings s = Box(100);
    s.horizontal = HorizontalAlignment::Right;
    EXPECT_FLOAT_EQ(Lay("ab   ", s).glyphs[1].x, 95);
}

TEST(TextLayoutTest, SizeTagsScaleAdvanceAndLineHeight) {
    TextLayout layout = Lay("<size=20>天</size>照\n天", Box(100));
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(layout.glyphs[0].size, 20);
    EXPECT_FLOAT_EQ(layout.glyphs[1].x, 20);
    EXPECT_FLOAT_EQ(layout.glyphs[0].baseline, 100 - 16);  // ascent of the line's largest size
    EXPECT_FLOAT_EQ(layout.glyphs[2].baseline, 100 - 16 - 10);
    EXPECT_FLOAT_EQ(layout.contentWidth, 30);
}

TEST(TextLayoutTest, KerningPullsPairsTogether) {
    TextLayout layout = Lay("AV", Box(100));
    EXPECT_FLOAT_EQ(layout.glyphs[1].x, 4);
    EXPECT_FLOAT_EQ(layout.contentWidth, 9);
}

TEST(TextLayoutTest, ContentSizeCoversAllLines) {
    TextLayout layout = Lay("ab\ncdef", Box(100));
    EXPECT_EQ(layout.lineCount, 2);
    EXPECT_FLOAT_EQ(layout.contentWidth, 20);
    EXPECT_FLOAT_EQ(layout.contentHeight, 8 + 10 + 2);
}

}  // namespace
