/*
 * Feeds tagged strings to the rich text parser and checks the plain text, the character count and
 * the style of each run it returns. The parser removes the tags it understands and turns the
 * styles open at each point into runs; a tag it cannot understand stays as ordinary text. Colour
 * parsing and the UTF-8 conversion are also tested directly, the latter because the counts are in
 * code points, not bytes.
 */
#include "engine/text/RichText.h"

#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

using namespace engine;

namespace {

// The count is in code points: "天照" is six bytes of UTF-8 but counts as 2.
struct CountCase {
    const char* input;
    const char* plain;
    int count;
};

class RichTextCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(RichTextCountTest, TagsAreNeverCharacters) {
    const CountCase& c = GetParam();
    RichText text = ParseRichText(c.input);
    EXPECT_EQ(EncodeUtf8(text.PlainText()), c.plain);
    EXPECT_EQ(text.characterCount, c.count);
}

// A known closing tag with nothing open is still removed, and the spaces around it both stay: 5 +
// 2 + 5 = 12. A tag with a bad value counts in full: the 16 characters of <color=nonsense> plus x
// give 17. A line break counts as one character.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextCountTest,
    ::testing::Values(CountCase{"", "", 0}, CountCase{"abc", "abc", 3},
                      CountCase{"天照", "天照", 2},
                      CountCase{"<color=#FF0000>赤</color>い", "赤い", 2},
                      CountCase{"<color=#ff000080>x</color>", "x", 1},
                      CountCase{"<color=red>red</color> <b>b</b>", "red b", 5},
                      CountCase{"<size=48>大</size>小", "大小", 2},
                      CountCase{"<size=150%>a</size><size=+4>b</size><size=-2>c</size>", "abc", 3},
                      CountCase{"<b><i>開門</i></b>", "開門", 2},
                      CountCase{"<COLOR=\"blue\">x</COLOR>", "x", 1},
                      CountCase{"stray </b> close", "stray  close", 12},
                      // Not tags: they stay text and count.
                      CountCase{"a < b", "a < b", 5}, CountCase{"<foo>x", "<foo>x", 6},
                      CountCase{"<color=nonsense>x", "<color=nonsense>x", 17},
                      CountCase{"<size=big>x", "<size=big>x", 11}, CountCase{"<b", "<b", 2},
                      CountCase{"<>", "<>", 2}, CountCase{"line1\nline2", "line1\nline2", 11}));

TEST(RichTextTest, RunsCarryTheirStyles) {
    RichText text = ParseRichText("a<color=#00FF00>b<b>c</b></color><size=20>d</size>");
    ASSERT_EQ(text.runs.size(), 4u);
    EXPECT_FALSE(text.runs[0].style.hasColor);
    EXPECT_TRUE(text.runs[1].style.hasColor);
    EXPECT_EQ(text.runs[1].style.color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(text.runs[2].style.fontStyle, FontStyle::Bold);
    EXPECT_TRUE(text.runs[2].style.hasColor);
    // An absolute size ignores the base size passed to Resolve, here 36.
    EXPECT_EQ(text.runs[3].style.size.Resolve(36), 20);
    EXPECT_FALSE(text.runs[3].style.hasColor);
}

TEST(RichTextTest, NestedColoursPopToTheOuterOne) {
    RichText text = ParseRichText("<color=red>a<color=blue>b</color>c</color>");
    // The last run has the first one's style but stays a run of its own, since another style lies
    // between them.
    ASSERT_EQ(text.runs.size(), 3u);
    EXPECT_EQ(text.runs[0].style.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(text.runs[1].style.color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(text.runs[2].style.color, (Color{1, 0, 0, 1}));
}

TEST(RichTextTest, SizeForms) {
    auto sizeOf = [](const char* tagged) {
        // Sizes resolve against a base of 40, so 50% gives 20 and +8 gives 48, while -50 would
        // give -10 and is held at 0.
        return ParseRichText(tagged).runs.at(0).style.size.Resolve(40);
    };
    EXPECT_FLOAT_EQ(sizeOf("<size=12>x"), 12);
    EXPECT_FLOAT_EQ(sizeOf("<size=50%>x"), 20);
    EXPECT_FLOAT_EQ(sizeOf("<size=+8>x"), 48);
    EXPECT_FLOAT_EQ(sizeOf("<size=-50>x"), 0);  // never negative
}

TEST(RichTextTest, TagColourForms) {
    Color c;
    ASSERT_TRUE(ParseTagColor("#336699CC", c));
    EXPECT_NEAR(c.r, 0x33 / 255.0f, 1e-6);
    EXPECT_NEAR(c.a, 0xCC / 255.0f, 1e-6);
    // In the short form each digit stands for a doubled pair, and alpha is 1 when not given.
    ASSERT_TRUE(ParseTagColor("#F00", c));
    EXPECT_EQ(c, (Color{1, 0, 0, 1}));
    ASSERT_TRUE(ParseTagColor("White", c));
    EXPECT_EQ(c, Color::White());
    EXPECT_FALSE(ParseTagColor("#12345", c));
    EXPECT_FALSE(ParseTagColor("#GG0000", c));
}

TEST(RichTextTest, TagsOffShowEverything) {
    RichText text = ParseRichText("<b>x</b>", false);
    EXPECT_EQ(text.characterCount, 8);
}

TEST(Utf8Test, RoundTripsAndReplacesBadBytes) {
    std::string mixed = "aé天𠀋";
    EXPECT_EQ(DecodeUtf8(mixed), U"aé天𠀋");
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(mixed)), mixed);
    // The literal is split because a hex escape takes in every hex digit after it, so a joined b
    // would become part of the escape.
    EXPECT_EQ(DecodeUtf8("a\xFF"
                         "b"),
              U"a\uFFFDb");
    EXPECT_EQ(DecodeUtf8("\xE5\xA4"), U"\uFFFD\uFFFD");            // truncated
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");            // overlong
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // surrogate
}

}  // namespace
