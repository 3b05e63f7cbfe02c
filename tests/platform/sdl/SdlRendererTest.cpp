// The SDL renderer on the headless host: real pixels of sprites, slicing, flips, tints, lights
// and the UI on top.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Light2D.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UIImage.h"
#include "engine/text/WorldLabel.h"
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
    static platform::HostOptions Options() { return platform::HostOptions::Headless(); }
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

TEST_F(SdlRendererTest, ABackdropThatStopsCoveringTheViewLeavesNoTraceOfLastFrame) {
    Camera::Main()->SetBackgroundColor({0, 0, 1, 1});
    auto& backdrop = Sprite("white.png", {0, 0, 0}, {1, 0, 0, 1});
    backdrop.GetTransform().SetLocalScale({40, 40, 1});  // opaque, covering: no clear needed
    Frame();
    EXPECT_EQ(At(-8, 4), 0xff0000u);
    backdrop.GetTransform().SetPosition({14, 0, 0});  // now only the right part is covered
    Frame();
    EXPECT_EQ(At(-8, 4), 0x0000ffu);
    EXPECT_EQ(At(8, 4), 0xff0000u);
    backdrop.SetColor({1, 0, 0, 0.5f});  // covering again, but see-through: cleared first
    backdrop.GetTransform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_NEAR(R(At(-8, 4)), 128, 1);
    EXPECT_NEAR(B(At(-8, 4)), 127, 1);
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

TEST_F(SdlRendererTest, OpaquePanelsOverTheViewsEdgesAreFilledUpToThemAndNoFurther) {
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    // 300 x 150 canvas units are 200 x 100 view pixels; centred on the left edge and on the
    // bottom-right corner.
    for (Vector2 at : {Vector2{-960, 0}, Vector2{960, -540}}) {
        auto& panel = SceneObject::Create("Panel", &canvas);
        auto& rt = panel.AddComponent<RectTransform>();
        rt.sizeDelta = {300, 150};
        rt.SetAnchoredPosition(at);
        panel.AddComponent<UIImage>().SetColor({1, 0, 0, 1});
    }
    Frame();
    auto& r = runner.Renderer();
    struct Case {
        int x, y;
        uint32_t colour;
    };
    const Case cases[] = {{0, 360, 0xff0000u}, {99, 360, 0xff0000u},   {100, 360, 0u},
                          {50, 309, 0u},       {50, 310, 0xff0000u},   {50, 409, 0xff0000u},
                          {50, 410, 0u},       {1279, 719, 0xff0000u}, {1180, 670, 0xff0000u},
                          {1179, 719, 0u},     {1279, 669, 0u}};
    for (const Case& c : cases) EXPECT_EQ(r.PixelAt(c.x, c.y), c.colour) << c.x << "," << c.y;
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

TEST(SdlRendererWorldSize, CappedAt1920x1080AndScaledDown) {
    struct Case {
        int viewW, viewH;
        float scale;
        platform::sdl::PixelSize world;
    };
    const Case cases[] = {
        {1280, 720, 1, {1280, 720}},
        {1920, 1080, 1, {1920, 1080}},
        {3840, 2160, 1, {1920, 1080}},
        {2560, 1440, 1, {1920, 1080}},
        {3840, 2160, 0.5f, {960, 540}},
        {1280, 720, 0.5f, {640, 360}},
        {1280, 720, 0, {320, 180}},
        {1280, 720, 3, {1280, 720}},
        {1, 1, 1, {1, 1}},
    };
    for (const auto& c : cases) {
        auto got = platform::sdl::SdlRenderer::WorldSizeFor(c.viewW, c.viewH, c.scale);
        EXPECT_EQ(got.width, c.world.width) << c.viewW << "x" << c.viewH << " at " << c.scale;
        EXPECT_EQ(got.height, c.world.height) << c.viewW << "x" << c.viewH << " at " << c.scale;
    }
}

// A 3840x2160 view: the world is drawn at 1920x1080 and doubled; labels come after it.
class SdlRenderer4kTest : public ::testing::Test {
protected:
    SdlRenderer4kTest() : runner(Options()) {
        SceneObject::Create("Camera").AddComponent<Camera>().SetBackgroundColor({0, 0, 0, 1});
    }
    static platform::HostOptions Options() { return platform::HostOptions::Headless(3840, 2160); }
    // 216 view pixels a world unit, world (0, 0) at (1920, 1080).
    uint32_t At(float wx, float wy) {
        return runner.Renderer().PixelAt(static_cast<int>(1920 + wx * 216),
                                         static_cast<int>(1080 - wy * 216));
    }
    platform::headless::OffscreenHost runner;
};

TEST_F(SdlRenderer4kTest, WorldIsDrawnAtTheCapAndFillsTheView) {
    EXPECT_EQ(runner.Renderer().WorldSize(), (platform::sdl::PixelSize{1920, 1080}));
    auto& o = SceneObject::Create("Sprite");
    o.transform.SetPosition({2, 1, 0});
    o.transform.SetLocalScale({4, 4, 1});  // 1.28 units wide: x 1.36..2.64
    o.AddComponent<SpriteRenderer>(engine::Sprite::FromFile("test/halves.png"));
    runner.StepFrame();
    EXPECT_EQ(At(1.45f, 1), 0xff0000u);
    EXPECT_EQ(At(2.55f, 1), 0x00ff00u);
    EXPECT_EQ(At(1.3f, 1), 0u);
    EXPECT_EQ(At(2.7f, 1), 0u);
    EXPECT_EQ(At(8.8f, 4.9f), 0u);  // the far corner of the view is drawn too (the background)
}

TEST(SdlRendererScaledWorld, OtherRatiosFillTheWholeView) {
    platform::HostOptions o = platform::HostOptions::Headless(2560, 1440);
    platform::headless::OffscreenHost runner(o);
    SceneObject::Create("Camera").AddComponent<Camera>().SetBackgroundColor({0.2f, 0.6f, 0.4f, 1});
    runner.StepFrame();
    auto& r = runner.Renderer();
    EXPECT_EQ(r.WorldSize(), (platform::sdl::PixelSize{1920, 1080}));
    for (auto [x, y] : {std::pair{0, 0}, {2559, 0}, {0, 1439}, {2559, 1439}, {1280, 720}})
        EXPECT_EQ(r.PixelAt(x, y), 0x339966u) << x << "," << y;
}

TEST_F(SdlRenderer4kTest, WorldLabelsAreDrawnAfterTheScaledWorldInTheirLight) {
    auto& labelObject = SceneObject::Create("Label");
    auto& label = labelObject.AddComponent<WorldLabel>("■■■■");
    label.SetFontSize(1);
    label.SetSize(6, 2);
    label.SetColor({1, 1, 1, 1});
    // A sprite later in the draw order over the label: at the view's size the label still shows.
    auto& cover = SceneObject::Create("Cover");
    cover.transform.SetLocalScale({0.5f, 40, 1});
    cover.AddComponent<SpriteRenderer>(engine::Sprite::FromFile("test/white.png"))
        .SetColor({0, 0, 1, 1});
    cover.GetComponent<SpriteRenderer>()->SetSortingOrder(5);
    SceneObject::Create("Global")
        .AddComponent<Light2D>(LightType::Global)
        .SetColor({1, 0.5f, 0.5f, 1});
    runner.StepFrame();
    int bright = 0, blueOnly = 0;
    auto& r = runner.Renderer();
    for (int x = 1920 - 30; x < 1920 + 30; ++x)
        for (int y = 1080 - 200; y < 1080 + 200; ++y) {
            uint32_t c = r.PixelAt(x, y);
            if (R(c) > 240) {
                ++bright;
                EXPECT_NEAR(B(c), 128, 3);  // lit like the world: red 1, blue 0.5
            }
            blueOnly += R(c) == 0 && std::abs(B(c) - 128) <= 2;
        }
    EXPECT_GT(bright, 100);
    EXPECT_GT(blueOnly, 100);  // the cover is there, under the text
}

TEST_F(SdlRenderer4kTest, TheScaledWorldIsLitAndItsBackgroundIsNot) {
    runner.StepFrame();
    Camera::Main()->SetBackgroundColor({0, 0, 1, 1});
    auto& o = SceneObject::Create("Sprite");
    o.transform.SetPosition({-4, 0, 0});
    o.transform.SetLocalScale({20, 40, 1});
    o.AddComponent<SpriteRenderer>(engine::Sprite::FromFile("test/white.png"));
    SceneObject::Create("Global").AddComponent<Light2D>(LightType::Global).SetIntensity(0.2f);
    runner.StepFrame();
    EXPECT_EQ(At(-4, 0), 0x323232u);  // white at a fifth (of 255, in 8.8 fixed point)
    EXPECT_EQ(At(6, 0), 0x0000ffu);   // the background keeps its colour
}

}  // namespace
