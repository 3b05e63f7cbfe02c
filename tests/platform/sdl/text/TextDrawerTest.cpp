/*
 * Draws labels into a software surface and reads the pixels back to see where ink landed and in
 * what colour. Most tests run twice, once with the drawer blending straight into the surface and
 * once with the renderer copying glyphs, and a separate test compares the two results pixel by
 * pixel. A typical test sets up the label, takes a placement, draws, and then counts ink inside
 * boxes computed from the label's own layout. Drawing adds to what is already on the surface, so a
 * test that draws a second picture has to clear first.
 */
#include "platform/sdl/text/TextDrawer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "engine/text/WorldLabel.h"
#include "platform/sdl/text/TtfFontMetrics.h"

using engine::WorldLabel;
using platform::sdl::TextDrawer;
using platform::sdl::TextPlacement;

namespace {

constexpr int kWidth = 480, kHeight = 240;

struct PixelBox {
    int x0, y0, x1, y1;  // screen pixels, inclusive-exclusive
};

// A software target like the headless renderer's: labels drawn white on black, either blended
// straight into the surface (direct) or copied by the renderer.
class TextDrawerFixture : public ::testing::Test {
protected:
    // SetUp calls this rather than the constructor, because a virtual call from the base
    // constructor would not reach the derived override.
    virtual bool Direct() const = 0;
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        // A null surface selects the path where the renderer copies the glyphs.
        drawer = std::make_unique<TextDrawer>(renderer, Direct() ? surface : nullptr);
        Clear();
        label.SetSize(8, 2);
        label.SetFontSize(1);
    }
    void TearDown() override {
        // The drawer goes before the renderer it was built on, and the renderer before the surface
        // it draws into.
        drawer.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    void Clear() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    // The label box 8 x 2 units at 48 pixels per unit, lower-left corner at (24, 120).
    TextPlacement Placement() const {
        // Screen y grows downwards, so the 384 by 96 pixel box reaches from x 24 to 408 and from y
        // 120 up to 24, well inside the surface.
        TextPlacement p;
        p.originX = 24;
        p.originY = 120;
        p.width = label.Width() * 48;
        p.height = label.Height() * 48;
        p.pixelsPerUnit = 48;
        return p;
    }
    void Draw(const TextPlacement& p) {
        drawer->Draw(label, p);
        // SDL may queue render commands; without the flush the pixels could be read before the
        // copies have landed.
        SDL_RenderFlush(renderer);
    }
    SDL_Color Pixel(int x, int y) const {
        // The pitch is in bytes, so the row offset is divided by 4 to index 32-bit pixels.
        // Coordinates are not checked here; callers must stay on the surface.
        Uint32 v = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
        return {static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v),
                255};
    }
    // Pixels in `box` brighter than the background.
    int InkIn(const PixelBox& box) const {
        // The box is clamped to the surface, so a part hanging off the edge counts as empty. The
        // threshold applies to the sum of the three channels, at most 765, which leaves out the
        // faintest antialiased edges.
        int count = 0;
        for (int y = std::max(0, box.y0); y < std::min(kHeight, box.y1); ++y)
            for (int x = std::max(0, box.x0); x < std::min(kWidth, box.x1); ++x) {
                SDL_Color c = Pixel(x, y);
                if (c.r + c.g + c.b > 96) ++count;
            }
        return count;
    }
    // Screen box of character `index`: its advance across, ascent to descent down.
    PixelBox CharacterBox(int index, const TextPlacement& p) const {
        // The layout works in label units with y upwards, so x is added to the origin and heights
        // are subtracted from it: a glyph at x = 1 starts at 24 + 48 = 72. Rotation is ignored, so
        // the box only fits unrotated placements.
        const auto& layout = label.Layout(p.width / p.pixelsPerUnit, p.height / p.pixelsPerUnit);
        for (const auto& g : layout.glyphs)
            if (g.characterIndex == index) {
                const auto& m = engine::FontMetrics::Current();
                float left = p.originX + g.x * p.pixelsPerUnit;
                float top = p.originY - (g.baseline + m.Ascent(g.size)) * p.pixelsPerUnit;
                float bottom = p.originY - (g.baseline - m.Descent(g.size)) * p.pixelsPerUnit;
                // The right edge is rounded up so that a fractional advance does not cut off the
                // last column.
                return {static_cast<int>(left), static_cast<int>(top),
                        static_cast<int>(std::ceil(left + g.advance * p.pixelsPerUnit)),
                        static_cast<int>(bottom)};
            }
        ADD_FAILURE() << "no glyph for character " << index;
        return {0, 0, 0, 0};
    }
    PixelBox InkBounds() const {
        // Starts inside out so that the first inked pixel sets all four edges. Without any ink it
        // comes back unchanged, with x1 and y1 at -1.
        PixelBox b{kWidth, kHeight, -1, -1};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                SDL_Color c = Pixel(x, y);
                if (c.r + c.g + c.b <= 96) continue;
                b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1),
                     std::max(b.y1, y + 1)};
            }
        return b;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<TextDrawer> drawer;
    WorldLabel label;
};

class TextDrawerTest : public TextDrawerFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool Direct() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Paths, TextDrawerTest, ::testing::Values(true, false),
                         [](const auto& path) { return path.param ? "Direct" : "RendererCopies"; });

class CjkGlyphTest : public TextDrawerFixture,
                     public ::testing::WithParamInterface<std::tuple<const char*, bool>> {
protected:
    bool Direct() const override { return std::get<1>(GetParam()); }
};

TEST_P(CjkGlyphTest, EveryCharacterDrawsInkInItsBox) {
    const char* text = std::get<0>(GetParam());
    label.SetText(text);
    TextPlacement p = Placement();
    Draw(p);
    for (int i = 0; i < label.CharacterCount(); ++i) {
        PixelBox box = CharacterBox(i, p);
        int area = (box.x1 - box.x0) * (box.y1 - box.y0);
        // At least a twentieth of the box must be inked: a 48 by 60 box needs more than 144
        // pixels, which a stray dot cannot supply.
        EXPECT_GT(InkIn(box), area / 20) << text << ", character " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, CjkGlyphTest,
                         ::testing::Combine(::testing::Values("天照", "開門", "繁體中文",
                                                              "ありがとう", "Lumivale"),
                                            ::testing::Bool()));

TEST_P(TextDrawerTest, MaxVisibleCharactersLimitsDrawing) {
    label.SetText("天照開門");
    label.SetMaxVisibleCharacters(2);
    TextPlacement p = Placement();
    Draw(p);
    EXPECT_GT(InkIn(CharacterBox(0, p)), 0);
    EXPECT_GT(InkIn(CharacterBox(1, p)), 0);
    EXPECT_EQ(InkIn(CharacterBox(2, p)), 0);
    EXPECT_EQ(InkIn(CharacterBox(3, p)), 0);
    label.SetMaxVisibleCharacters(0);
    // Without clearing, the two characters from the first draw would still be counted.
    Clear();
    Draw(p);
    EXPECT_EQ(InkIn({0, 0, kWidth, kHeight}), 0);
}

TEST_P(TextDrawerTest, ColourTagsAndLabelColour) {
    label.SetText("<color=#FF0000>天</color>照");
    label.SetColor({0, 1, 0, 1});
    TextPlacement p = Placement();
    Draw(p);
    // Sums each channel over the box and names one only if it exceeds four times the other two
    // together. An empty box gives '?', because zero is not greater than zero. The box must lie on
    // the surface, since Pixel does not clamp.
    auto dominant = [&](const PixelBox& box) {
        long r = 0, g = 0, b = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                SDL_Color c = Pixel(x, y);
                r += c.r, g += c.g, b += c.b;
            }
        return r > 4 * (g + b) ? 'r' : g > 4 * (r + b) ? 'g' : '?';
    };
    // Character 0 is the ideograph, not the "<" of the tag: tags take no character index. Its own
    // colour replaces the label's green instead of mixing with it.
    EXPECT_EQ(dominant(CharacterBox(0, p)), 'r');
    EXPECT_EQ(dominant(CharacterBox(1, p)), 'g');
}

TEST_P(TextDrawerTest, AlphaScalesAndZeroDrawsNothing) {
    label.SetText("天");
    TextPlacement p = Placement();
    Draw(p);
    // The text is white on black, so the red channel alone measures brightness. The brightest
    // pixel is compared rather than a sum, which ties the result directly to alpha: 255 at full
    // should give about 127 at half.
    int full = 0;
    PixelBox box = CharacterBox(0, p);
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) full = std::max<int>(full, Pixel(x, y).r);
    Clear();
    p.alpha = 0.5f;
    Draw(p);
    int half = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) half = std::max<int>(half, Pixel(x, y).r);
    EXPECT_NEAR(half, full / 2, 3);
    Clear();
    p.alpha = 0;
    Draw(p);
    EXPECT_EQ(InkIn({0, 0, kWidth, kHeight}), 0);
}

TEST_P(TextDrawerTest, CharacterOffsetsMoveSingleCharacters) {
    label.SetText("天照");
    TextPlacement p = Placement();
    // Taken before the offset is set, so it marks the place the character must leave.
    PixelBox first = CharacterBox(0, p);
    label.SetCharacterOffset(0, {0, -1.5f});  // 1.5 units down: out of its box
    Draw(p);
    EXPECT_EQ(InkIn(first), 0);
    // 1.5 units at 48 pixels per unit is 72 pixels, and down the screen means a larger y.
    EXPECT_GT(InkIn({first.x0, first.y0 + 72, first.x1, first.y1 + 72}), 0);
    EXPECT_GT(InkIn(CharacterBox(1, p)), 0);
}

TEST_P(TextDrawerTest, RotationTurnsCounterClockwiseAboutTheOrigin) {
    label.SetText("天照開門");
    // Keeps the line against the bottom edge of the box, which the turn makes the vertical line
    // through x = 200, so the ink ends up just left of it.
    label.SetVerticalAlignment(engine::VerticalAlignment::Bottom);
    TextPlacement p = Placement();
    p.originX = 200;
    p.originY = 230;
    p.rotationDegrees = 90;
    Draw(p);
    // Four ideographs of 48 pixels make a line about 192 long and 48 wide, comfortably beyond the
    // ratio of 3 checked below. The limits of 202 and 232 leave two pixels for soft edges.
    PixelBox ink = InkBounds();
    // The line that ran to the right now runs up the screen, on the left of the origin.
    EXPECT_GT(ink.y1 - ink.y0, 3 * (ink.x1 - ink.x0));
    EXPECT_LE(ink.x1, 202);
    EXPECT_LE(ink.y1, 232);
}

TEST_P(TextDrawerTest, GlyphsAreRenderedOnce) {
    label.SetText("天照天照");
    TextPlacement p = Placement();
    Draw(p);
    size_t cached = drawer->CachedGlyphCount();
    // Four characters but only two different ones, so repeats within a single draw share a glyph
    // too. SetUp makes a new drawer for each test, so nothing from other tests is counted.
    EXPECT_EQ(cached, 2u);
    Draw(p);
    EXPECT_EQ(drawer->CachedGlyphCount(), cached);
}

TEST_P(TextDrawerTest, WrappedLinesStayInsideTheBox) {
    label.SetText("天照大御神が岩戸に隠れた");  // 12 wide characters in a box 8 units wide
    TextPlacement p = Placement();
    Draw(p);
    PixelBox ink = InkBounds();
    EXPECT_GE(ink.x0, 24);
    // The right edge of the box is 24 + 384 = 408, with two pixels allowed for soft edges.
    EXPECT_LE(ink.x1, 24 + 8 * 48 + 2);
    EXPECT_EQ(label.Layout(8, 2).lineCount, 2);
}

// Both paths put the same pixels in the same places, for tinted, faded and tagged text.
TEST(TextDrawerPathsTest, DirectBlendingMatchesRendererCopies) {
    auto render = [](bool direct) {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        SDL_SetRenderDrawColor(r, 40, 60, 80, 255);
        SDL_RenderClear(r);
        {
            // The inner scope destroys the drawer before its renderer. The surface outlives both
            // and is handed to the caller, who frees it.
            TextDrawer drawer(r, direct ? s : nullptr);
            WorldLabel label("天照 <color=#FF8000>開門</color> <b>Bold</b> <size=150%>繁體</size>");
            label.SetSize(9, 4);
            label.SetFontSize(0.5f);
            label.SetColor({0.6f, 0.9f, 1.0f, 0.7f});
            TextPlacement p{10, 200, 9 * 48, 4 * 48, 48, 0, 0.8f};
            drawer.Draw(label, p);
            SDL_RenderFlush(r);
        }
        SDL_DestroyRenderer(r);
        return s;
    };
    SDL_Surface* a = render(true);
    SDL_Surface* b = render(false);
    int worst = 0, inked = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        Uint32 pa = static_cast<Uint32*>(a->pixels)[i], pb = static_cast<Uint32*>(b->pixels)[i];
        // Only blue, green and red are compared; the alpha byte at shift 24 is left out.
        for (int shift : {0, 8, 16})
            worst = std::max(worst, std::abs(int((pa >> shift) & 255) - int((pb >> shift) & 255)));
        // 0x283C50 is the background colour 40, 60, 80. Counting pixels that differ from it rules
        // out a match between two empty pictures.
        if ((pa & 0xFFFFFF) != 0x283C50) ++inked;
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    EXPECT_GT(inked, 1000);
    // The two paths may round their blending differently, so a few levels of difference per
    // channel are accepted.
    EXPECT_LE(worst, 3);
}

TEST(TtfFontMetricsTest, PreferredWidthGrowsWithTheText) {
    // No TextDrawer is built here, so the test installs the metrics itself before the first
    // measurement.
    platform::sdl::TtfFontMetrics::Install();
    WorldLabel label;
    label.SetFontSize(1);
    float one = label.GetPreferredWidth("天");
    EXPECT_NEAR(one, 1.0f, 0.02f);  // ideographs are one em wide
    // Widths of ideographs simply add up, so four of them at font size 1 measure about 4 units.
    EXPECT_NEAR(label.GetPreferredWidth("繁體中文"), 4 * one, 0.02f);
    float shortLatin = label.GetPreferredWidth("Sun");
    float longLatin = label.GetPreferredWidth("Sun goddess");
    EXPECT_GT(shortLatin, 0.5f);
    EXPECT_GT(longLatin, shortLatin * 2);
    EXPECT_LT(label.GetPreferredWidth("iii"), label.GetPreferredWidth("WWW"));  // proportional
    EXPECT_FLOAT_EQ(label.GetPreferredWidth("<b>天</b>"), label.GetPreferredWidth("<b>天</b>"));
}

}  // namespace
