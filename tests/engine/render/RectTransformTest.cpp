/*
 * Checks the layout arithmetic of rectangles under a canvas, then the letterbox and canvas scaling
 * that turn it into pixels. A rectangle's size and position follow from its anchors, pivot and
 * sizeDelta together with the size of its parent. Expected values are in canvas units with the
 * origin at the centre and y upwards, while window and view pixels count down from the top left.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

class RectTransformTest : public ::testing::Test {
protected:
    HeadlessHost host;
    // The lambda builds the canvas in the member's initialiser, after the host above it exists.
    // Its return type is spelt out because a deduced one would drop the reference.
    SceneObject& canvas = []() -> SceneObject& {
        auto& c = SceneObject::Create("Canvas");
        c.AddComponent<Canvas>();
        return c;
    }();
    RectTransform& Make(SceneObject& parent) {
        return SceneObject::Create("Rect", &parent).AddComponent<RectTransform>();
    }
};

TEST_F(RectTransformTest, AnchoredPositionIsThePivotSeenFromTheAnchors) {
    auto& rt = Make(canvas);
    rt.anchorMin = rt.anchorMax = {1, 1};  // top-right corner of the 1920x1080 canvas
    rt.pivot = {1, 1};
    rt.sizeDelta = {200, 100};
    rt.SetAnchoredPosition({-10, -20});
    // The anchor corner is at (960, 540) from the centre, so the pivot lands at (960 - 10, 540 -
    // 20).
    EXPECT_EQ(rt.GetTransform().LocalPosition(), Vector3(950, 520, 0));
    EXPECT_EQ(rt.AnchoredPosition(), Vector2(-10, -20));
    // Moving the transform moves the anchored position with it.
    rt.GetTransform().SetLocalPosition({900, 500, 0});
    // The same sum backwards: 900 - 960 = -60 and 500 - 540 = -40.
    EXPECT_EQ(rt.AnchoredPosition(), Vector2(-60, -40));
    EXPECT_EQ(rt.LocalRect(), (Rect{-200, -100, 200, 100}));
}

TEST_F(RectTransformTest, StretchedAnchorsTakeTheParentsSize) {
    auto& parent = Make(canvas);
    parent.sizeDelta = {400, 200};
    auto& child = Make(parent.Owner());
    child.anchorMin = {0, 0};
    child.anchorMax = {1, 0.5f};
    child.sizeDelta = {-20, 0};
    // Across, the anchors span the full 400, less 20 from sizeDelta; upwards they span half of
    // 200.
    EXPECT_EQ(child.Size(), Vector2(380, 100));
    child.SetAnchoredPosition({0, 0});
    // The anchored area is the lower half of the parent, y from -100 to 0, so its middle is at
    // -50.
    EXPECT_EQ(child.GetTransform().LocalPosition(), Vector3(0, -50, 0));
    child.FillParent();
    EXPECT_EQ(child.Size(), Vector2(400, 200));
    // The anchors are stretched at this point, yet SetSize has to give the size asked for, not one
    // added to the parent's.
    child.SetSize({100, 50});
    EXPECT_EQ(child.Size(), Vector2(100, 50));
}

TEST_F(RectTransformTest, ContainsRespectsRotationAndScale) {
    auto& rt = Make(canvas);
    rt.sizeDelta = {200, 50};
    rt.GetTransform().SetLocalRotationZ(90);
    // Turned by 90 degrees, the half-width of 100 lies along y and the half-height of 25 along x.
    EXPECT_TRUE(rt.ContainsWorldPoint({0, 90, 0}));
    EXPECT_FALSE(rt.ContainsWorldPoint({90, 0, 0}));
    rt.GetTransform().SetLocalRotationZ(0);
    rt.GetTransform().SetLocalScale({2, 2, 1});
    // Doubled, the half-width is 200, which 190 is inside and 210 is not.
    EXPECT_TRUE(rt.ContainsWorldPoint({190, 0, 0}));
    EXPECT_FALSE(rt.ContainsWorldPoint({210, 0, 0}));
}

struct LetterboxCase {
    int w, h;
    Rect expected;
};

TEST(ScreenTest, LetterboxKeeps16By9Centred) {
    // For 1000x1000 the height is 1000*9/16 = 562.5, rounded to 563, and the bar (1000 - 563)/2 =
    // 218.5, cut to 218. The 1x1 case keeps the view at least one pixel high.
    for (auto c :
         {LetterboxCase{1280, 720, {0, 0, 1280, 720}},
          LetterboxCase{1000, 1000, {0, 218, 1000, 563}},
          LetterboxCase{2000, 500, {555, 0, 889, 500}}, LetterboxCase{1, 1, {0, 0, 1, 1}}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(Screen::LetterboxFor(c.w, c.h), c.expected);
    }
    Screen::SetWindowSize(1000, 1000);
    EXPECT_EQ(Screen::Width(), 1000);
    EXPECT_EQ(Screen::Height(), 563);
    // Only the bar is taken off: 300 - 218 = 82.
    EXPECT_EQ(Screen::WindowToView({10, 300}), Vector2(10, 82));
    Screen::SetWindowSize(1280, 720);
}

TEST(CanvasTest, ScalesTheReferenceToTheView) {
    HeadlessHost host;
    auto& c = SceneObject::Create("Canvas").AddComponent<Canvas>();
    EXPECT_FLOAT_EQ(c.ScaleFor(1280, 720), 2.0f / 3);
    // The top right corner of the 1920x1080 reference maps to the top right of the view, where y
    // is 0.
    EXPECT_EQ(c.CanvasToView({960, 540}, 1280, 720), Vector2(1280, 0));
    EXPECT_EQ(c.ViewToCanvas({0, 720}, 1280, 720), Vector2(-960, -540));
}

}  // namespace
