// The SDL renderer on the headless host: real pixels of sprites, slicing, flips, tints, lights
// and the UI on top.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Light2D.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UIImage.h"
#include "platform/headless/OffscreenHost.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlTextureCache.h"

using namespace engine;

namespace {

// 1280x720 view, orthographic size 5: 72 pixels a world unit, world (0, 0) at pixel (640, 360).
class SdlRendererTest : public ::testing::Test {
protected:
    SdlRendererTest() : runner(Options()) {
        auto& cam = SceneObject::Create("Camera").AddComponent<Camera>();
        cam.SetBackgroundColor({0, 0, 0, 1});
    }
    static platform::HostOptions Options() {
        platform::HostOptions o;
        o.headless = true;
        return o;
    }
    static int PX(float wx) { return static_cast<int>(640 + wx * 72); }
    static int PY(float wy) { return static_cast<int>(360 - wy * 72); }
    uint32_t At(float wx, float wy) { return runner.Renderer().PixelAt(PX(wx), PY(wy)); }
    void Frame() { runner.StepFrame(); }

    SpriteRenderer& Sprite(const char* file, Vector3 pos, Color tint = Color::White()) {
        auto& o = SceneObject::Create(file);
        o.transform.SetPosition(pos);
        auto& s =
            o.AddComponent<SpriteRenderer>(engine::Sprite::FromFile(std::string("test/") + file));
        s.SetColor(tint);
        return s;
    }

    platform::headless::OffscreenHost runner;
};

int R(uint32_t c) {
    return (c >> 16) & 255;
}
int B(uint32_t c) {
    return c & 255;
}

TEST_F(SdlRendererTest, SimpleSpriteHasItsNaturalSizeAndTint) {
    // 64 px at 100 px a unit: 0.64 units, 46 view pixels, centred on (1, 1).
    Sprite("white.png", {1, 1, 0}, {1, 0.5f, 0, 1});
    Frame();
    EXPECT_EQ(At(1, 1), 0xff8000u);
    EXPECT_EQ(At(1.3f, 1), 0xff8000u);
    EXPECT_EQ(At(1.34f, 1), 0u);
    EXPECT_EQ(At(0, 0), 0u);
}

TEST_F(SdlRendererTest, FlipXMirrorsTheImage) {
    auto& s = Sprite("halves.png", {0, 0, 0});
    s.GetTransform().SetLocalScale({4, 4, 1});  // 1.28 units wide
    Frame();
    EXPECT_EQ(At(-0.4f, 0), 0xff0000u);
    EXPECT_EQ(At(0.4f, 0), 0x00ff00u);
    s.SetFlipX(true);
    Frame();
    EXPECT_EQ(At(-0.4f, 0), 0x00ff00u);
    EXPECT_EQ(At(0.4f, 0), 0xff0000u);
}

int G(uint32_t c) {
    return (c >> 8) & 255;
}

TEST_F(SdlRendererTest, TurnedSpriteLandsTurnedWithFlipsAndTint) {
    // halves.png: red left, green right; 1.28 units wide at scale 4.
    struct Case {
        float degrees;
        bool flipX;
        Color tint;
        Vector2 red, green;  // world points that show each half
    };
    const Case cases[] = {
        {90, false, Color::White(), {0, -0.4f}, {0, 0.4f}},  // counter-clockwise: left goes down
        {-90, false, Color::White(), {0, 0.4f}, {0, -0.4f}},
        {90, true, Color::White(), {0, 0.4f}, {0, -0.4f}},     // mirrored first, then turned
        {180, false, {1, 1, 1, 0.5f}, {0.4f, 0}, {-0.4f, 0}},  // half faded over black
        {45, false, {0.5f, 1, 1, 1}, {-0.3f, -0.3f}, {0.3f, 0.3f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        auto& s = Sprite("halves.png", {0, 0, 0}, c.tint);
        s.GetTransform().SetLocalScale({4, 4, 1});
        s.GetTransform().SetLocalRotationZ(c.degrees);
        s.SetFlipX(c.flipX);
        Frame();
        uint32_t red = At(c.red.x, c.red.y), green = At(c.green.x, c.green.y);
        EXPECT_NEAR(R(red), 255 * c.tint.r * c.tint.a, 2);
        EXPECT_EQ(G(red), 0);
        EXPECT_NEAR(G(green), 255 * c.tint.a, 2);
        EXPECT_EQ(R(green), 0);
        // The turned square's corners: at 45 degrees the unturned corner is outside it.
        float corner = c.degrees == 45 ? 0.58f : 0.6f;
        EXPECT_EQ(At(corner, corner) != 0, c.degrees != 45);
        s.Owner().SetActive(false);
    }
}

TEST_F(SdlRendererTest, SpriteThatKeepsChangingSizeIsNotRasterisedEveryFrame) {
    auto& s = Sprite("disc.svg", {0, 0, 0});
    for (int i = 0; i < 60; ++i) {
        s.GetTransform().SetLocalScale({3 + i * 0.02f, 3 + i * 0.02f, 1});
        Frame();
        ASSERT_EQ(At(0, 0), 0xff00ffu) << i;
    }
    // From 138 to 193 pixels across: a handful of stepped sizes, not one raster a frame.
    size_t builds = runner.Renderer().Textures().BuildCount();
    EXPECT_LE(builds, 6u);
    for (int i = 0; i < platform::sdl::SdlTextureCache::kSteadyFrames; ++i) Frame();
    // The size held: now drawn from a raster of exactly that size.
    EXPECT_EQ(At(0, 0), 0xff00ffu);
    EXPECT_EQ(runner.Renderer().Textures().BuildCount(), builds + 1);
}

TEST_F(SdlRendererTest, SlicedSpriteKeepsBordersAndStretchesTheMiddle) {
    auto& s = Sprite("panel.png", {0, 0, 0});
    s.SetDrawMode(SpriteDrawMode::Sliced);
    s.SetSlicedSize({6, 3});
    auto sprite = s.GetSprite();
    sprite.border = {16, 16, 16, 16};  // 0.16 units: 11.5 px at any sliced size
    s.SetSprite(sprite);
    Frame();
    EXPECT_EQ(At(-2.95f, 0), 0x0000ffu);  // left border
    EXPECT_EQ(At(-2.75f, 0), 0xffff00u);  // the middle starts 0.16 in
    EXPECT_EQ(At(0, 1.45f), 0x0000ffu);   // top border
    EXPECT_EQ(At(0, 1.25f), 0xffff00u);
    EXPECT_EQ(At(2.9f, -1.4f), 0x0000ffu);  // corner
    EXPECT_EQ(At(3.1f, 0), 0u);             // outside
}

TEST_F(SdlRendererTest, VectorSpriteIsRasterisedAtItsDrawnSize) {
    auto& s = Sprite("disc.svg", {0, 0, 0});
    s.GetTransform().SetLocalScale({5, 5, 1});  // 3.2 units across
    Frame();
    EXPECT_EQ(At(0, 0), 0xff00ffu);
    EXPECT_EQ(At(1.4f, 0), 0xff00ffu);  // inside the disc's edge (r = 1.5)
    EXPECT_EQ(At(1.4f, 1.4f), 0u);      // outside the disc, inside its square
}

TEST_F(SdlRendererTest, SortingLayerAndOrderDecideWhatIsOnTop) {
    auto& front = Sprite("white.png", {0, 0, 0}, {1, 0, 0, 1});
    auto& back = Sprite("white.png", {0, 0, 0}, {0, 0, 1, 1});
    front.SetSortingOrder(1);
    Frame();
    EXPECT_EQ(At(0, 0), 0xff0000u);
    back.SetSortingLayerName("Foreground");
    Frame();
    EXPECT_EQ(At(0, 0), 0x0000ffu);
}

TEST_F(SdlRendererTest, SpotLightLightsOnlyItsCone) {
    auto& bg = Sprite("white.png", {0, 0, 0});
    bg.GetTransform().SetLocalScale({40, 40, 1});
    auto& global = SceneObject::Create("Global").AddComponent<Light2D>(LightType::Global);
    global.SetIntensity(0.2f);
    auto& spotObject = SceneObject::Create("Spot");
    spotObject.transform.SetPosition({-3, 2, 0});
    spotObject.transform.SetRotationZ(180);  // pointing down
    auto& spot = spotObject.AddComponent<Light2D>(LightType::Spot);
    spot.SetRadius(4);
    spot.SetInnerRadius(2);
    spot.SetInnerAngle(40);
    spot.SetOuterAngle(60);
    spot.SetIntensity(0.8f);
    Frame();
    uint32_t lit = At(-3, 0.5f), side = At(-1, 0.5f), far = At(3, 0);
    EXPECT_GT(R(lit), 240);       // ambient 0.2 + 0.8 inside the inner cone and radius
    EXPECT_NEAR(R(far), 51, 2);   // ambient only
    EXPECT_NEAR(R(side), 51, 2);  // beside the cone
    EXPECT_EQ(R(lit), B(lit));
}

TEST_F(SdlRendererTest, BackgroundIsNotLit) {
    SceneObject::Create("Camera2");  // nothing drawn: only the camera's background
    auto* cam = Camera::Main();
    cam->SetBackgroundColor({0, 0, 1, 1});
    SceneObject::Create("Global").AddComponent<Light2D>(LightType::Global).SetIntensity(0);
    Sprite("white.png", {3, 0, 0});
    Frame();
    EXPECT_EQ(At(0, 0), 0x0000ffu);
    EXPECT_EQ(At(3, 0), 0u);  // the sprite is in the dark
}

TEST_F(SdlRendererTest, UIDrawsUnlitAboveTheWorldWithGroupAlpha) {
    auto& bg = Sprite("white.png", {0, 0, 0});
    bg.GetTransform().SetLocalScale({40, 40, 1});
    SceneObject::Create("Global").AddComponent<Light2D>(LightType::Global).SetIntensity(0);
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& group = canvas.AddComponent<CanvasGroup>();
    auto& panel = SceneObject::Create("Panel", &canvas);
    auto& rt = panel.AddComponent<RectTransform>();
    rt.sizeDelta = {300, 150};
    rt.SetAnchoredPosition({-480, 270});  // canvas scale 2/3: centre at view (320, 180)
    panel.AddComponent<UIImage>().SetColor({1, 0, 0, 1});
    Frame();
    auto& r = runner.Renderer();
    EXPECT_EQ(r.PixelAt(320, 180), 0xff0000u);
    EXPECT_EQ(r.PixelAt(320 + 95, 180 + 45), 0xff0000u);  // 200 x 100 view pixels
    EXPECT_EQ(r.PixelAt(320 + 105, 180), 0u);             // beside it, the unlit world is black
    group.SetAlpha(0.5f);
    Frame();
    EXPECT_NEAR(R(r.PixelAt(320, 180)), 128, 1);
}

TEST_F(SdlRendererTest, SlicedUIImageAndRotation) {
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& o = SceneObject::Create("Frame", &canvas);
    auto& rt = o.AddComponent<RectTransform>();
    rt.sizeDelta = {600, 300};  // 400 x 200 view pixels at (640, 360)
    auto& img = o.AddComponent<UIImage>(engine::Sprite::FromFile("test/panel.png"));
    auto sprite = img.GetSprite();
    sprite.border = {16, 16, 16, 16};  // 16 canvas units: 10.7 px
    img.SetSprite(sprite);
    img.SetType(ImageType::Sliced);
    Frame();
    auto& r = runner.Renderer();
    EXPECT_EQ(r.PixelAt(640 - 195, 360), 0x0000ffu);
    EXPECT_EQ(r.PixelAt(640 - 180, 360), 0xffff00u);
    o.transform.SetRotationZ(90);  // now 200 wide and 400 high
    Frame();
    EXPECT_EQ(r.PixelAt(640, 360 - 195), 0x0000ffu);
    EXPECT_EQ(r.PixelAt(640, 360 - 180), 0xffff00u);
    EXPECT_EQ(r.PixelAt(640 - 150, 360), 0u);
}

}  // namespace
