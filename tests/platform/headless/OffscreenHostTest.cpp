// A whole test scene on the headless host: sprites, a sliced sprite, a spot light and labels in
// Japanese, English and Traditional Chinese, checked by pixel and written as a screenshot.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Light2D.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UIImage.h"
#include "engine/text/UILabel.h"
#include "engine/text/WorldLabel.h"
#include "platform/headless/OffscreenHost.h"
#include "platform/sdl/SdlRenderer.h"

using namespace engine;

namespace {

// Opaque white, so label ink passes the 200 that BrightPixels asks of red, green and blue.
const Color kInk{1, 1, 1, 1};

// `at` and `size` are in canvas units. The text is centred both ways, so its ink gathers around
// the middle of the box, where the tests count.
UILabel& Label(SceneObject& canvas, const char* text, Vector2 at, Vector2 size, float fontSize) {
    auto& o = SceneObject::Create(text, &canvas);
    auto& rt = o.AddComponent<RectTransform>();
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(at);
    auto& label = o.AddComponent<UILabel>(text);
    label.SetFontSize(fontSize);
    label.SetColor(kInk);
    label.SetHorizontalAlignment(HorizontalAlignment::Center);
    label.SetVerticalAlignment(VerticalAlignment::Middle);
    return label;
}

// Builds the scene; canvas units map to view pixels x 2/3 (1280x720 view).
void BuildTestScene() {
    auto& cam = SceneObject::Create("Main Camera").AddComponent<Camera>();
    cam.SetBackgroundColor({0.1f, 0.1f, 0.2f, 1});
    auto& floor = SceneObject::Create("Floor");
    floor.transform.SetLocalScale({30, 12, 1});
    floor.AddComponent<SpriteRenderer>(Sprite::FromFile("test/white.png"))
        .SetSortingLayerName("Background");
    auto& panel = SceneObject::Create("Panel");
    panel.transform.SetPosition({3, -2, 0});
    auto& sliced = panel.AddComponent<SpriteRenderer>(Sprite::FromFile("test/panel.png"));
    // `auto` makes a copy, so the new border takes effect only once SetSprite hands it back.
    auto sprite = sliced.GetSprite();
    sprite.border = {16, 16, 16, 16};
    sliced.SetSprite(sprite);
    sliced.SetDrawMode(SpriteDrawMode::Sliced);
    sliced.SetSlicedSize({4, 2});
    auto& disc = SceneObject::Create("Disc");
    disc.transform.SetPosition({-5, -2.5f, 0});
    disc.transform.SetLocalScale({3, 3, 1});
    disc.AddComponent<SpriteRenderer>(Sprite::FromFile("test/disc.svg"));
    SceneObject::Create("Global Light")
        .AddComponent<Light2D>(LightType::Global)
        .SetIntensity(0.25f);
    auto& spotObject = SceneObject::Create("Spot Light");
    spotObject.transform.SetPosition({-4, 5, 0});
    spotObject.transform.SetRotationZ(180);
    auto& spot = spotObject.AddComponent<Light2D>(LightType::Spot);
    spot.SetColor({1, 0.9f, 0.6f, 1});
    // At 5 units from the light the falloff is 1 - (5 - 4) / (9 - 4) = 0.8, squared 0.64. Changing
    // either radius moves the 227 that LitAndUnlitAreasDiffer expects.
    spot.SetRadius(9);
    spot.SetInnerRadius(4);
    spot.SetInnerAngle(25);
    spot.SetOuterAngle(45);
    auto& world = SceneObject::Create("World Label");
    world.transform.SetPosition({3, 1.5f, 0});
    auto& wl = world.AddComponent<WorldLabel>("Lumivale");
    wl.SetFontSize(0.8f);
    wl.SetSize(5, 1.2f);
    // Black text adds nothing to BrightPixels, although this label, at about view y = 360 - 1.5 x
    // 72 = 252, shares a band with the third canvas label.
    wl.SetColor({0, 0, 0, 1});

    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    // The labels are 150 units apart and 150 high, so their boxes touch without overlapping: view
    // rows 30 to 130, 130 to 230 and 230 to 330. Row 360, which the lighting test reads, stays
    // clear of them.
    Label(canvas, "天岩戸の前で踊ろう", {0, 420}, {1500, 150}, 90);
    Label(canvas, "Dance before the cave", {0, 270}, {1500, 150}, 90);
    Label(canvas, "在天岩戶前跳舞吧", {0, 120}, {1500, 150}, 90);
}

class TestSceneTest : public ::testing::Test {
protected:
    static platform::HostOptions Options() { return platform::HostOptions::Headless(); }
    // Pixels in the view rectangle whose red, green and blue are all above 200.
    static int BrightPixels(platform::sdl::SdlRenderer& r, int x0, int y0, int x1, int y1) {
        // x1 and y1 are excluded, so neighbouring rectangles share no pixel. Rows count downward
        // from the top of the view.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t c = r.PixelAt(x, y);
                n += ((c >> 16) & 255) > 200 && ((c >> 8) & 255) > 200 && (c & 255) > 200;
            }
        return n;
    }
};

TEST_F(TestSceneTest, LitAndUnlitAreasDiffer) {
    platform::headless::OffscreenHost runner(Options());
    BuildTestScene();
    runner.StepFrame();
    auto& r = runner.Renderer();
    // World (-4, 0) is 5 units below the spot, in its cone: 0.25 + (1 - 1/5)^2 = 0.89 of white.
    // (4, -3.5) lies outside the cone, on the floor: the global 0.25 only.
    uint32_t lit = r.PixelAt(640 - 4 * 72, 360), dark = r.PixelAt(640 + 4 * 72, 360 + 252);
    // 0.89 x 255 = 227. Red is read because the spot's colour has red at 1; its blue of 0.6 would
    // give only 0.25 + 0.64 x 0.6 = 0.63.
    EXPECT_NEAR(static_cast<int>((lit >> 16) & 255), 227, 3);
    // This point is also out of the spot's reach: 8 across and 8.5 down from it is about 11.7
    // units, beyond the radius of 9.
    EXPECT_NEAR(static_cast<int>((dark >> 16) & 255), 64, 2);
    EXPECT_NE(lit, dark);
}

TEST_F(TestSceneTest, GlyphsAreDrawnForEveryLanguage) {
    platform::headless::OffscreenHost runner(Options());
    BuildTestScene();
    runner.StepFrame();
    auto& r = runner.Renderer();
    // Label boxes: 1000 x 100 view pixels centred at y = 360 - 2/3 * canvas y.
    for (int centreY : {80, 180, 280}) {
        SCOPED_TRACE(centreY);
        EXPECT_GT(BrightPixels(r, 140, centreY - 50, 1140, centreY + 50), 1500);
    }
}

TEST_F(TestSceneTest, ACjkCharacterDrawsInkWhereItStands) {
    platform::headless::OffscreenHost runner(Options());
    SceneObject::Create("Camera").AddComponent<Camera>();
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    // One big character centred on the left half, a space on the right.
    Label(canvas, "戶", {-480, 0}, {600, 600}, 450);
    Label(canvas, " ", {480, 0}, {600, 600}, 450);
    runner.StepFrame();
    auto& r = runner.Renderer();
    EXPECT_GT(BrightPixels(r, 320 - 150, 360 - 150, 320 + 150, 360 + 150), 5000);
    // This window, x 760 to 1160 and y 160 to 560, is the whole 400 x 400 pixel box of the space,
    // so bright ink anywhere in it is counted.
    EXPECT_EQ(BrightPixels(r, 960 - 200, 360 - 200, 960 + 200, 360 + 200), 0);
}

TEST_F(TestSceneTest, ScreenshotIsA24BitPngOfTheView) {
    auto dir = std::filesystem::path(LUMIVALE_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(dir);
    auto file = (dir / "test-scene.png").string();
    // A picture left by an earlier run would otherwise pass the checks below even if this run
    // wrote none.
    std::filesystem::remove(file);
    auto options = Options();
    options.quitAfterSeconds = 0.5;
    options.screenshots.push_back({0.25, file});
    // Run drives the frames itself, so the scene is built from the start hook. The picture at 0.25
    // s falls before the quit at 0.5 s.
    options.onStart = BuildTestScene;
    EXPECT_EQ(platform::headless::OffscreenHost(options).Run(), 0);
    std::ifstream f(file, std::ios::binary);
    ASSERT_TRUE(f.good());
    // A PNG begins with 8 signature bytes, a 4-byte length and the name IHDR, so the width starts
    // at 16, the height at 20, and bit depth and colour type sit at 24 and 25. Zero filling makes
    // a short file fail these checks.
    unsigned char header[26] = {};
    f.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(header[1], 'P');
    auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16), 1280);
    EXPECT_EQ(be32(20), 720);
    EXPECT_EQ(header[24], 8);  // bits a channel
    EXPECT_EQ(header[25], 2);  // RGB, no alpha
}

TEST_F(TestSceneTest, AScreenshotAfterTheRunEndsFailsTheRun) {
    auto options = Options();
    options.quitAfterSeconds = 0.1;
    options.screenshots.push_back(
        {1.0, std::string(LUMIVALE_BINARY_DIR) + "/test-output/never.png"});
    // The picture is due at 1.0 s but the run ends at 0.1 s, so it is never taken, and the exit
    // code must say so.
    EXPECT_EQ(platform::headless::OffscreenHost(options).Run(), 1);
}

}  // namespace
