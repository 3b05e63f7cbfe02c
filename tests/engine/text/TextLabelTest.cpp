/*
 * Checks what world and UI labels share through their common text base: visible counts,
 * per-character offsets, preferred width, cached layout and colour. Fixed font metrics replace
 * real ones, so a wide character advances exactly one font size and widths can be stated as whole
 * numbers. Changing the text or the font size makes earlier layout results stale, and the tests
 * read them again after each change.
 */
#include "engine/text/TextLabel.h"

#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/SceneObject.h"
#include "engine/text/FixedFontMetrics.h"
#include "engine/text/UILabel.h"
#include "engine/text/WorldLabel.h"

using namespace engine;

namespace {

class TextLabelTest : public ::testing::Test {
protected:
    HeadlessHost host;
    // Installed before a test adds a label, so no layout here is measured with other metrics. Its
    // destructor sets the current metrics to null.
    ScopedFixedMetrics metrics;
    SceneObject& object = SceneObject::Create("label");
};

TEST_F(TextLabelTest, VisibleCountExcludesTagsAndFollowsTheLimit) {
    auto& label = object.AddComponent<WorldLabel>("<color=#FFCC00>天照</color><b>開門</b>");
    EXPECT_EQ(label.CharacterCount(), 4);
    EXPECT_EQ(label.VisibleCharacterCount(), 4);
    label.SetMaxVisibleCharacters(3);
    EXPECT_EQ(label.VisibleCharacterCount(), 3);
    label.SetMaxVisibleCharacters(10);
    EXPECT_EQ(label.VisibleCharacterCount(), 4);
    // Any limit is stored as given or, when negative, as -1, which means no limit.
    label.SetMaxVisibleCharacters(-5);
    EXPECT_EQ(label.MaxVisibleCharacters(), -1);
}

TEST_F(TextLabelTest, NewTextResetsCharacterOffsets) {
    auto& label = object.AddComponent<WorldLabel>("abc");
    label.SetCharacterOffset(1, {0.5f, 0.25f});
    label.SetCharacterOffset(7, {1, 1});  // outside: ignored
    EXPECT_EQ(label.CharacterOffset(1), (Vector2{0.5f, 0.25f}));
    EXPECT_EQ(label.CharacterOffset(7), (Vector2{}));
    uint64_t before = label.TextRevision();
    label.SetText("abcd");
    EXPECT_GT(label.TextRevision(), before);
    EXPECT_EQ(label.CharacterOffsets().size(), 4u);
    // Index 1 exists in both texts, so the zero shows that the old offset was cleared.
    EXPECT_EQ(label.CharacterOffset(1), (Vector2{}));
}

TEST_F(TextLabelTest, PreferredWidthGrowsWithTheTextAndIgnoresTags) {
    auto& label = object.AddComponent<WorldLabel>();
    // At size 2 a wide character is 2 units across, so two take 4 and five take 10.
    label.SetFontSize(2);
    EXPECT_FLOAT_EQ(label.GetPreferredWidth(""), 0);
    EXPECT_FLOAT_EQ(label.GetPreferredWidth("天照"), 4);
    EXPECT_FLOAT_EQ(label.GetPreferredWidth("天照大御神"), 10);
    EXPECT_FLOAT_EQ(label.GetPreferredWidth("<color=red>天照</color>"), 4);
    // One line: the box width does not wrap a preferred width.
    label.SetSize(1, 1);
    label.SetText("天照大御神");
    EXPECT_FLOAT_EQ(label.GetPreferredWidth(), 10);
}

TEST_F(TextLabelTest, LayoutIsCachedUntilSomethingChanges) {
    auto& label = object.AddComponent<WorldLabel>("天照");
    // The same address on the second call shows that the layout was reused. The position is copied
    // into x so that nothing reads through this pointer after a change.
    const TextLayout* first = &label.Layout(10, 10);
    float x = first->glyphs[1].x;
    EXPECT_EQ(&label.Layout(10, 10), first);
    label.SetFontSize(label.FontSize() * 2);
    EXPECT_FLOAT_EQ(label.Layout(10, 10).glyphs[1].x, 2 * x);
    label.SetText("天");
    EXPECT_EQ(label.Layout(10, 10).glyphs.size(), 1u);
}

TEST_F(TextLabelTest, UILabelColourIsTheGraphicColour) {
    auto& label = object.AddComponent<UILabel>("x");
    // A UILabel is both a Graphic and a TextLabel. Setting the colour through one base and reading
    // it through the other shows that they share one value.
    Graphic& graphic = label;
    graphic.SetColor({0.2f, 0.4f, 0.6f, 0.8f});
    EXPECT_EQ(label.GetColor(), (Color{0.2f, 0.4f, 0.6f, 0.8f}));
    TextLabel& text = label;
    text.SetColor(Color::Black());
    EXPECT_EQ(graphic.GetColor(), Color::Black());
}

TEST_F(TextLabelTest, FoundAsTextLabelOnTheObject) {
    object.AddComponent<UILabel>("ui");
    SceneObject& world = SceneObject::Create("world");
    world.AddComponent<WorldLabel>("world");
    // The lookup is by base class, so code can find a label without knowing which kind it is.
    ASSERT_NE(object.GetComponent<TextLabel>(), nullptr);
    EXPECT_EQ(object.GetComponent<TextLabel>()->Text(), "ui");
    EXPECT_EQ(world.GetComponent<TextLabel>()->Text(), "world");
}

TEST_F(TextLabelTest, DefaultsForTheFontMaterialAndWorldBox) {
    auto& label = object.AddComponent<WorldLabel>();
    EXPECT_EQ(label.FontMaterialName(), "NotoSansCJK SDF");
    label.SetSize(3, 1);
    label.SetPivot({0.5f, 0});
    // The rectangle is placed around the pivot: x is -0.5 * 3 = -1.5, and a pivot y of 0 puts the
    // bottom edge at 0.
    Rect r = label.LocalRect();
    EXPECT_FLOAT_EQ(r.x, -1.5f);
    EXPECT_FLOAT_EQ(r.y, 0);
    EXPECT_FLOAT_EQ(r.width, 3);
}

}  // namespace
