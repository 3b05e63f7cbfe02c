/*
 * Builds small scenes and checks the frame draw list made from them: which sprites, images, lights
 * and camera values it holds, and in what order. The helpers create a scene object with one
 * drawable on it, and DrawListBuilder::Build then reads the live scene into a FrameDrawList. World
 * items and UI items are kept in separate lists, each in drawing order from back to front. Most
 * checks compare the names of the items' owners, which stand in for the components themselves.
 * Lighting and camera values are read straight from the list.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light2D.h"
#include "engine/render/PictureIds.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UIImage.h"

using namespace engine;

namespace {

// The host is a member, so each test starts with its own scene and the helpers can create objects
// without any further set-up.
class DrawListTest : public ::testing::Test {
protected:
    SpriteRenderer& Sprite(const char* name, const char* layer, int order, float z,
                           SceneObject* parent = nullptr) {
        auto& o = SceneObject::Create(name, parent);
        o.transform.SetPosition({0, 0, z});
        // The type has to be written engine::Sprite here, because within the fixture and its tests
        // the plain name means this helper function.
        auto& s = o.AddComponent<SpriteRenderer>(engine::Sprite::FromFile("x.png"));
        s.SetSortingLayerName(layer);
        s.SetSortingOrder(order);
        return s;
    }
    // The parent is required, unlike in Sprite: the image is expected under an object with a
    // Canvas, directly or through other images.
    UIImage& Image(const char* name, SceneObject& parent) {
        auto& o = SceneObject::Create(name, &parent);
        o.AddComponent<RectTransform>();
        return o.AddComponent<UIImage>();
    }
    // Builds into a list of its own and returns names alone, so nothing keeps pointers to
    // components after the call.
    std::vector<std::string> WorldNames() {
        FrameDrawList f;
        DrawListBuilder::Build(f);
        std::vector<std::string> names;
        for (auto& i : f.world) names.push_back(i.component->Owner().Name());
        return names;
    }
    // The list is the caller's, so a test can go on to look at the placement, colour and alpha of
    // the same items.
    std::vector<std::string> UINames(FrameDrawList& f) {
        DrawListBuilder::Build(f);
        std::vector<std::string> names;
        for (auto& i : f.ui) names.push_back(i.component->Owner().Name());
        return names;
    }
    HeadlessHost host;
};

TEST_F(DrawListTest, WorldSortsByLayerThenOrderThenDepthThenHierarchy) {
    // Layer outranks order: "front" comes last in spite of order -5, and "back" first in spite of
    // 100. Within Default, order 0 precedes 1 and 3. Inside order 0 the larger z is drawn first
    // (5, then 0, then -5), and the two at z 0 keep the order in which they were created.
    Sprite("front", "Foreground", -5, 0);
    Sprite("far", "Default", 0, 5);
    Sprite("near", "Default", 0, -5);
    Sprite("first", "Default", 0, 0);
    Sprite("second", "Default", 0, 0);
    Sprite("ordered", "Default", 3, 9);
    Sprite("back", "Background", 100, 0);
    Sprite("misspelt", "Defualt", 1, 0);  // unknown layers draw as Default
    EXPECT_EQ(WorldNames(), (std::vector<std::string>{"back", "far", "first", "second", "near",
                                                      "misspelt", "ordered", "front"}));
}

TEST_F(DrawListTest, InactiveDisabledAndInvisibleSpritesAreSkipped) {
    auto& a = Sprite("inactive", "Default", 0, 0);
    a.Owner().SetActive(false);
    Sprite("disabled", "Default", 0, 0).SetEnabled(false);
    // Fully transparent: the object is active and the component enabled, but with alpha 0 there is
    // nothing to draw.
    Sprite("clear", "Default", 0, 0).SetColor({1, 1, 1, 0});
    auto& parent = SceneObject::Create("parent");
    Sprite("child", "Default", 0, 0, &parent);
    // The child itself stays active, so it is the state of its parent that takes it out of the
    // list.
    parent.SetActive(false);
    Sprite("shown", "Default", 0, 0);
    EXPECT_EQ(WorldNames(), std::vector<std::string>{"shown"});
}

// A subclass of a drawn kind is drawn as that kind; other components are not drawn.
class TintedSprite : public SpriteRenderer {
public:
    // Needs no arguments, so that AddComponent<TintedSprite>() can construct it; the picture is
    // fixed here.
    TintedSprite() : SpriteRenderer(engine::Sprite::FromFile("tinted.png")) {}
};
class Unrelated : public Component {};

TEST_F(DrawListTest, SubclassesOfSpritesDrawAndOtherComponentsDoNot) {
    auto& o = SceneObject::Create("tinted");
    o.AddComponent<Unrelated>();
    o.AddComponent<TintedSprite>();
    SceneObject::Create("plain").AddComponent<Unrelated>();
    EXPECT_EQ(WorldNames(), std::vector<std::string>{"tinted"});
}

TEST_F(DrawListTest, AnItemNamesThePictureItsSpriteHasNow) {
    auto& s = Sprite("changing", "Default", 0, 0);
    auto& image = Image("image", SceneObject::Create("Canvas").AddComponent<Canvas>().Owner());
    image.SetSprite(engine::Sprite::FromFile("panel.png"));
    // The same list is used for both builds. It still holds one world item after the second, so
    // Build starts the list afresh and does not append.
    FrameDrawList f;
    DrawListBuilder::Build(f);
    ASSERT_EQ(f.world.size(), 1u);
    EXPECT_EQ(f.world[0].picture.id, PictureIds::Of("x.png"));
    // Changing the sprite does not touch the list already built; the next Build picks up the new
    // picture and its id.
    s.SetSprite(engine::Sprite::FromFile("y.png"));
    image.SetSprite(engine::Sprite::FromFile("panel2.png"));
    DrawListBuilder::Build(f);
    ASSERT_EQ(f.world.size(), 1u);
    ASSERT_EQ(f.ui.size(), 1u);
    EXPECT_EQ(*f.world[0].picture.path, "y.png");
    EXPECT_EQ(f.world[0].picture.id, PictureIds::Of("y.png"));
    EXPECT_EQ(f.ui[0].picture.id, PictureIds::Of("panel2.png"));
    EXPECT_NE(f.world[0].picture.id, PictureIds::Of("x.png"));
}

TEST_F(DrawListTest, UIDrawsDepthFirstWithCanvasOrderAndGroupAlpha) {
    auto& top = SceneObject::Create("TopCanvas");
    // This canvas is created first but has the higher sorting order, so its image is drawn after
    // those of the other canvas.
    top.AddComponent<Canvas>().SetSortingOrder(10);
    Image("overlay", top);
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& panel = Image("panel", canvas);
    panel.Owner().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    auto& inner = Image("inner", panel.Owner());
    inner.Owner().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    inner.SetColor({1, 0, 0, 0.8f});
    Image("after", canvas);
    FrameDrawList f;
    // A parent comes before its children, and the whole panel subtree before the sibling "after".
    EXPECT_EQ(UINames(f), (std::vector<std::string>{"panel", "inner", "after", "overlay"}));
    // Group alphas multiply down the hierarchy: 0.5 * 0.5 = 0.25. The item's colour already
    // includes that factor, 0.8 * 0.25 = 0.2, and groupAlpha gives it separately.
    EXPECT_FLOAT_EQ(f.ui[1].color.a, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(f.ui[1].groupAlpha, 0.25f);
}

TEST_F(DrawListTest, UIPlacementIsInCanvasUnitsWithScaleAndFlip) {
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& img = Image("img", canvas);
    auto* rt = img.GetRectTransform();
    rt->sizeDelta = {100, 40};
    rt->pivot = {0, 0};
    rt->SetAnchoredPosition({30, 20});
    // The negative x scale does two things: it doubles the width to 200 and turns the image over
    // about its pivot.
    img.GetTransform().SetLocalScale({-2, 1, 1});
    FrameDrawList f;
    UINames(f);
    ASSERT_EQ(f.ui.size(), 1u);
    const Placement& p = f.ui[0].placement;
    EXPECT_EQ(p.pivot, Vector2(30, 20));
    // The rect is relative to the pivot. With the pivot at the lower left corner, x runs from 0 to
    // 100; times -2 that becomes -200 to 0, while y stays 0 to 40.
    EXPECT_EQ(p.rect, (Rect{-200, 0, 200, 40}));  // mirrored to the left of the pivot
    EXPECT_TRUE(p.flipX);
}

TEST_F(DrawListTest, LightsSumGlobalsAndKeepTheOthers) {
    FrameDrawList f;
    DrawListBuilder::Build(f);
    EXPECT_FALSE(f.lit);
    EXPECT_EQ(f.ambient, Color(1, 1, 1, 1));  // no light at all: the world as it is
    auto& g1 = SceneObject::Create("g1").AddComponent<Light2D>(LightType::Global);
    g1.SetIntensity(0.5f);
    auto& g2 = SceneObject::Create("g2").AddComponent<Light2D>(LightType::Global);
    g2.SetColor({0, 0, 1, 1});
    // A spot light is not part of the ambient sum; it is the one entry expected in `lights`.
    SceneObject::Create("spot").AddComponent<Light2D>(LightType::Spot);
    DrawListBuilder::Build(f);
    EXPECT_TRUE(f.lit);
    // Each global light adds colour times intensity: white * 0.5 plus blue * 1 gives (0.5, 0.5,
    // 1.5). The sum is not clamped to 1, and alpha stays 1.
    EXPECT_EQ(f.ambient, Color(0.5f, 0.5f, 1.5f, 1));
    EXPECT_EQ(f.lights.size(), 1u);
    SceneObject::Create("cam").AddComponent<Camera>().SetOrthographicSize(3);
    DrawListBuilder::Build(f);
    EXPECT_TRUE(f.hasCamera);
    EXPECT_EQ(f.orthographicSize, 3);
}

}  // namespace
