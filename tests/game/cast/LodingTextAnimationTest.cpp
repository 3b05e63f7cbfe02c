/*
 * Checks a label's looping alpha pulse as its object is switched off and on, and the helpers that
 * set a sprite's alpha and read a label's material name.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RectTransform.h"
#include "engine/text/UILabel.h"
#include "game/cast/ExtColor.h"
#include "game/cast/LodingTextAnimation.h"

using namespace engine;

TEST(LodingTextAnimation, PulsesAndRestartsFromOpaqueWhite) {
    HeadlessHost host(0.01);
    auto& obj = SceneObject::Create("Loading");
    obj.AddComponent<RectTransform>();
    auto& label = obj.AddComponent<UILabel>("Loading");
    // Starts red and faint so that the white, opaque colour below can only come from the component
    // being enabled.
    label.SetColor({1, 0, 0, 0.2f});
    obj.AddComponent<LodingTextAnimation>();
    EXPECT_EQ(label.GetColor(), (Color{1, 1, 1, 1}));
    // One leg of the pulse takes 0.85 s, from alpha 1 down to 0.3; the next leg climbs back.
    host.AdvanceSeconds(0.85);
    EXPECT_NEAR(label.GetColor().a, 0.3f, 1e-3);
    host.AdvanceSeconds(0.85);
    EXPECT_NEAR(label.GetColor().a, 1.0f, 1e-3) << "yoyo: back to opaque";
    // Stops partway through a fade, where a tween completed by the disabling would jump to another
    // alpha.
    host.AdvanceSeconds(0.4);
    obj.SetActive(false);
    float held = label.GetColor().a;
    host.AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(label.GetColor().a, held) << "disabling kills without completing";
    obj.SetActive(true);
    // No frame runs after enabling, so the reset to opaque must happen inside SetActive.
    EXPECT_FLOAT_EQ(label.GetColor().a, 1.0f);
}

TEST(ExtColorHelpers, SetAlphaKeepsRgbAndMaterialNameLosesInstanceSuffix) {
    HeadlessHost host;
    auto& obj = SceneObject::Create("o");
    auto& sprite = obj.AddComponent<SpriteRenderer>();
    sprite.SetColor({0.2f, 0.4f, 0.6f, 1});
    ExtSprite::SetAlpha(sprite, 0.5f);
    EXPECT_EQ(sprite.GetColor(), (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    auto& label = obj.AddComponent<WorldLabel>("x");
    label.SetFontMaterialName("NotoSansCJK SDF (Instance)");
    EXPECT_EQ(ExtLabel::getFontMaterialName(label), "NotoSansCJK SDF");
    label.SetFontMaterialName("Plain");
    EXPECT_EQ(ExtLabel::getFontMaterialName(label), "Plain");
}
