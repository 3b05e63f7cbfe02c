// The affine blit on its own: where turned and mirrored pictures land pixel for pixel, how
// stretching interpolates, tint and alpha, and that nothing is written outside the clip.
#include "platform/sdl/AffineBlit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/sdl/AffineBothLoops.h"

using namespace platform::sdl;

namespace {

// A 5x3 picture with every pixel different (5 wide: the odd pixel of a row takes the scalar path).
constexpr int kW = 5, kH = 3;
uint32_t Texel(int x, int y) {
    return 0xff000000u | static_cast<uint32_t>(x * 50) << 16 | static_cast<uint32_t>(y * 100) << 8 |
           7;
}

AffineSource Picture() {
    std::vector<uint32_t> px;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) px.push_back(Texel(x, y));
    return AffineSource::From(px.data(), kW * 4, kW, kH);
}

struct View {
    static constexpr int kSize = 12;
    std::vector<uint32_t> px = std::vector<uint32_t>(kSize * kSize, 0);
    uint32_t& At(int x, int y) { return px[y * kSize + x]; }
    void Draw(const AffineSource& s, AffinePlacement p, BlitTint tint = {},
              ClipRect clip = {0, 0, kSize, kSize}) {
        AffineBlit(s, p, px.data(), kSize * 4, clip, tint);
    }
};

int Channel(uint32_t c, int shift) {
    return static_cast<int>((c >> shift) & 255);
}

struct TurnCase {
    const char* name;
    AffinePlacement placement;
    // The picture pixel that view pixel (x, y) shows, for the view pixels the picture covers.
    std::function<bool(int x, int y, int& u, int& v)> shows;
};

TEST(AffineBlitTest, QuarterTurnsAndMirrorsLandPixelForPixel) {
    OnBothLoops([] {
        const TurnCase cases[] = {
            {"unturned",
             {2, 3, 1, 0, 0, 1},
             [](int x, int y, int& u, int& v) {
                 u = x - 2, v = y - 3;
                 return true;
             }},
            // Turned a quarter counter-clockwise on screen: the picture's top edge runs up its left
            // side.
            {"quarter turn",
             {2, 8, 0, -1, 1, 0},
             [](int x, int y, int& u, int& v) {
                 u = 7 - y, v = x - 2;
                 return true;
             }},
            {"half turn",
             {8, 6, -1, 0, 0, -1},
             [](int x, int y, int& u, int& v) {
                 u = 7 - x, v = 5 - y;
                 return true;
             }},
            {"mirrored",
             {8, 3, -1, 0, 0, 1},
             [](int x, int y, int& u, int& v) {
                 u = 7 - x, v = y - 3;
                 return true;
             }},
        };
        const AffineSource s = Picture();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            View view;
            view.Draw(s, c.placement);
            int covered = 0;
            for (int y = 0; y < View::kSize; ++y)
                for (int x = 0; x < View::kSize; ++x) {
                    int u = 0, v = 0;
                    c.shows(x, y, u, v);
                    bool inside = u >= 0 && v >= 0 && u < kW && v < kH;
                    covered += inside;
                    EXPECT_EQ(view.At(x, y), inside ? Texel(u, v) : 0u) << "at " << x << "," << y;
                }
            EXPECT_EQ(covered, kW * kH);
        }
    });
}

TEST(AffineBlitTest, StretchingInterpolatesBetweenTexelsAndFadesAtTheEdge) {
    OnBothLoops([] {
        // Black and white columns drawn four times as large from view x 2: view pixel centres fall
        // a quarter texel apart, ramping from one texel centre to the next and fading out over half
        // a texel beyond the picture's edge (premultiplied: colour fades with alpha).
        const uint32_t px[4] = {0xff000000u, 0xffffffffu, 0xff000000u, 0xffffffffu};
        const AffineSource s = AffineSource::From(px, 8, 2, 2);
        View view;
        view.Draw(s, {2, 4, 4, 0, 0, 4});
        const int alpha[12] = {32, 96, 159, 223, 255, 255, 255, 255, 223, 159, 96, 32};
        const int red[12] = {0, 0, 0, 0, 32, 96, 159, 223, 223, 159, 96, 32};
        for (int x = 0; x < 12; ++x) {
            EXPECT_NEAR(Channel(view.At(x, 8), 24), alpha[x], 2) << x;
            EXPECT_NEAR(Channel(view.At(x, 8), 16), red[x], 2) << x;
        }
        EXPECT_EQ(view.At(5, 1), 0u);  // above the fade
    });
}

TEST(AffineBlitTest, TintAndAlphaBlendOverTheView) {
    OnBothLoops([] {
        const std::vector<uint32_t> white(9, 0xffffffffu);
        const AffineSource s = AffineSource::From(white.data(), 12, 3, 3);
        View view;
        for (auto& p : view.px) p = 0xff0000ffu;  // opaque blue
        view.Draw(s, {0, 0, 3, 0, 0, 3}, {255, 128, 0, 128});
        uint32_t mid = view.At(4, 4);           // the middle texel's centre
        EXPECT_NEAR(Channel(mid, 16), 128, 2);  // half of the tint's red
        EXPECT_NEAR(Channel(mid, 8), 64, 2);    // half of its green
        EXPECT_NEAR(Channel(mid, 0), 127, 2);   // half the blue behind
        EXPECT_EQ(Channel(mid, 24), 255);
        EXPECT_EQ(view.At(11, 11), 0xff0000ffu);
    });
}

TEST(AffineBlitTest, NothingIsWrittenOutsideTheClipOrForADegeneratePlacement) {
    OnBothLoops([] {
        const AffineSource s = Picture();
        View view;
        view.Draw(s, {0, 0, 3, 0, 0, 3}, {}, {2, 2, 5, 4});
        for (int y = 0; y < View::kSize; ++y)
            for (int x = 0; x < View::kSize; ++x)
                EXPECT_EQ(view.At(x, y) != 0, x >= 2 && x < 5 && y >= 2 && y < 4) << x << "," << y;
        View flat;
        flat.Draw(s, {0, 0, 1, 1, 2, 2});  // both axes along one line: no area
        for (uint32_t p : flat.px) EXPECT_EQ(p, 0u);
    });
}

TEST(AffineBlitTest, ArbitraryTurnsStayInsideTheBorderedPicture) {
    OnBothLoops([] {
        // Many angles and sub-pixel offsets over a large view: the sampler must never leave the
        // picture (AddressSanitizer catches a stray read), and the covered area matches the
        // picture's.
        const AffineSource s = Picture();
        std::vector<uint32_t> view(200 * 200);
        for (int i = 0; i < 72; ++i) {
            std::fill(view.begin(), view.end(), 0);
            float a = i * 5.1f * 3.14159265f / 180, scale = 7.3f;
            AffinePlacement p{100.37f,
                              80.61f,
                              std::cos(a) * scale,
                              -std::sin(a) * scale,
                              std::sin(a) * scale,
                              std::cos(a) * scale};
            AffineBlit(s, p, view.data(), 200 * 4, {0, 0, 200, 200}, {});
            double coverage = 0;
            for (uint32_t px : view) coverage += (px >> 24) / 255.0;
            EXPECT_NEAR(coverage, kW * kH * scale * scale, kW * kH * scale * scale * 0.03) << i;
        }
    });
}

// A soft-edged blob of changing colour inside transparent margins, over a view of varied pixels:
// every shortcut (the skipped margins, stretched rows, opaque samples stored as they are) must
// give the pixels the general loop gives, on both loops. Within three steps: rows that start past
// a skipped margin start their fixed-point steps and their four-pixel groups at another pixel,
// and the 256-bit loop's 6-bit vertical weights differ from the two-pixel loop's by that much.
TEST(AffineBlitTest, ShortcutsGiveThePixelsOfTheGeneralLoop) {
    constexpr int kPw = 23, kPh = 17, kView = 64;
    std::vector<uint32_t> picture(kPw * kPh, 0);
    for (int y = 3; y < kPh - 4; ++y)
        for (int x = 5; x < kPw - 3; ++x) {
            const float r = std::hypot(x - 12.0f, (y - 8.0f) * 1.5f);
            const int a = std::clamp(static_cast<int>((9 - r) * 120), 0, 255);
            picture[y * kPw + x] = static_cast<uint32_t>(a) << 24 |
                                   static_cast<uint32_t>(x * 11) << 16 |
                                   static_cast<uint32_t>(y * 15) << 8 | (x * y) % 256;
        }
    const AffineSource s = AffineSource::From(picture.data(), kPw * 4, kPw, kPh);
    EXPECT_EQ(s.visibleX0, 4);
    EXPECT_EQ(s.visibleY0, 2);
    EXPECT_EQ(s.visibleX1, kPw - 2);
    EXPECT_EQ(s.visibleY1, kPh - 3);
    const float turn = 0.52f;
    const struct {
        const char* name;
        AffinePlacement placement;
    } cases[] = {
        {"one to one", {7.3f, 5.6f, 1, 0, 0, 1}},
        {"squashed on the beat", {3.4f, 9.2f, 1.08f, 0, 0, 0.9f}},
        {"stretched three times", {-2.2f, -1.7f, 3, 0, 0, 2.6f}},
        {"mirrored", {50.5f, 4.25f, -1.3f, 0, 0, 1.1f}},
        {"upside down", {6, 60.4f, 1.2f, 0, 0, -2}},
        {"shrunk", {10.1f, 12.9f, 0.45f, 0, 0, 0.6f}},
        {"shrunk past four texels a pixel", {10.1f, 12.9f, 0.2f, 0, 0, 0.3f}},
        {"turned",
         {20.6f, 3.3f, 2 * std::cos(turn), -2 * std::sin(turn), 2 * std::sin(turn),
          2 * std::cos(turn)}},
    };
    const BlitTint tints[] = {{}, {200, 90, 40, 255}, {255, 255, 255, 140}};
    OnBothLoops([&] {
        for (const auto& c : cases)
            for (const BlitTint& tint : tints) {
                SCOPED_TRACE(::testing::Message() << c.name << ", tint alpha " << int{tint.a});
                const auto views =
                    DrawWithAndWithoutShortcuts(s, c.placement, kView, {0, 0, kView, kView}, tint);
                int worst = 0;
                for (int i = 0; i < kView * kView; ++i)
                    for (int shift = 0; shift < 32; shift += 8)
                        worst = std::max(worst, std::abs(Channel(views[0][i], shift) -
                                                         Channel(views[1][i], shift)));
                EXPECT_LE(worst, 3);
            }
    });
}

TEST(AffineBlitTest, ColoursArePremultipliedRoundedForEveryAlpha) {
    // Every colour byte against every alpha, in each channel; 258 wide, so the last two pixels of
    // a row take the one-pixel path.
    constexpr int kWide = 258, kAlphas = 256;
    std::vector<uint32_t> px(kWide * kAlphas);
    for (int a = 0; a < kAlphas; ++a)
        for (int x = 0; x < kWide; ++x) {
            const uint32_t c = x % 256;
            px[a * kWide + x] =
                static_cast<uint32_t>(a) << 24 | c << 16 | (255 - c) << 8 | (c * 7) % 256;
        }
    const AffineSource s = AffineSource::From(px.data(), kWide * 4, kWide, kAlphas);
    for (int a = 0; a < kAlphas; ++a)
        for (int x = 0; x < kWide; ++x) {
            const uint32_t in = px[a * kWide + x], out = s.pixels[(a + 1) * s.stride + x + 1];
            ASSERT_EQ(out >> 24, static_cast<uint32_t>(a));
            for (int shift = 0; shift < 24; shift += 8)
                ASSERT_EQ(Channel(out, shift), (Channel(in, shift) * a + 127) / 255)
                    << "colour " << Channel(in, shift) << ", alpha " << a;
        }
}

// The turned loop's own spans (worked out four rows at a time) and its cheaper last group against
// the row-by-row spans and masked group it takes with the shortcuts off: pixel for pixel the same,
// and nothing written outside the clip. The picture shows at all four edges, so both draw the
// whole of it; it has flat patches, a transparent hole and soft pixels, so every kind of sample
// is taken.
TEST(AffineBlitTest, TurnedRowsGiveThePixelsOfTheGeneralLoop) {
    constexpr int kPw = 11, kPh = 9, kView = 64;
    std::vector<uint32_t> picture(kPw * kPh);
    for (int y = 0; y < kPh; ++y)
        for (int x = 0; x < kPw; ++x) {
            const bool flat = x >= 2 && x < 6 && y >= 3 && y < 7, hole = x == 8 && y == 4;
            const uint32_t alpha = hole ? 0 : flat ? 255 : 40 + (x * 29 + y * 17) % 216;
            picture[y * kPw + x] =
                alpha << 24 | (flat ? 0x30a050u : (x * 23u) << 16 | (y * 27u) << 8);
        }
    const AffineSource s = AffineSource::From(picture.data(), kPw * 4, kPw, kPh);
    auto turned = [](float x, float y, float angle, float scale, float mirror = 1) {
        return AffinePlacement{x,
                               y,
                               mirror * scale * std::cos(angle),
                               -mirror * scale * std::sin(angle),
                               scale * std::sin(angle),
                               scale * std::cos(angle)};
    };
    const ClipRect whole{0, 0, kView, kView}, narrow{21, 18, 39, 37};
    const struct {
        const char* name;
        AffinePlacement placement;
        ClipRect clip;
    } cases[] = {
        {"turned a hair", turned(20.3f, 14.6f, 0.002f, 1.7f), whole},
        {"a hair short of a quarter turn", turned(30.7f, 12.2f, 1.5678f, 2.2f), whole},
        {"mirrored and turned", turned(40.1f, 20.9f, 0.7f, 2.5f, -1), whole},
        {"shrunk and turned", turned(12.4f, 9.8f, 2.3f, 0.45f), whole},
        {"magnified and turned", turned(8.6f, 3.3f, 0.35f, 4.6f), whole},
        {"small: rows of one to seven pixels", turned(31.2f, 30.5f, 0.4f, 0.6f), whole},
        {"across the clip's edges", turned(26.5f, 10.4f, 0.9f, 2.4f), narrow},
        {"across the view's edges", turned(48.8f, 40.1f, -0.6f, 3.1f), whole},
    };
    const BlitTint tints[] = {{}, {255, 255, 255, 150}};
    OnBothLoops([&] {
        for (const auto& c : cases)
            for (const BlitTint& tint : tints) {
                SCOPED_TRACE(::testing::Message() << c.name << ", tint alpha " << int{tint.a});
                std::vector<uint32_t> before;
                for (int i = 0; i < kView * kView; ++i)
                    before.push_back(0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8));
                std::vector<uint32_t> views[2] = {before, before};
                for (int shortcuts = 0; shortcuts < 2; ++shortcuts) {
                    AllowAffineShortcuts(shortcuts != 0);
                    AffineBlit(s, c.placement, views[shortcuts].data(), kView * 4, c.clip, tint);
                }
                AllowAffineShortcuts(true);
                int differing = 0, outside = 0, drawn = 0;
                for (int i = 0; i < kView * kView; ++i) {
                    const int x = i % kView, y = i / kView;
                    const bool inClip =
                        x >= c.clip.x0 && x < c.clip.x1 && y >= c.clip.y0 && y < c.clip.y1;
                    differing += views[0][i] != views[1][i];
                    outside += !inClip && views[1][i] != before[i];
                    drawn += views[1][i] != before[i];
                }
                EXPECT_EQ(differing, 0);
                EXPECT_EQ(outside, 0);
                EXPECT_GT(drawn, 0);
            }
    });
}

TEST(AffineBlitTest, AFullyTransparentPictureDrawsNothing) {
    const std::vector<uint32_t> clear(6 * 4, 0x00ffffffu);
    const AffineSource s = AffineSource::From(clear.data(), 6 * 4, 6, 4);
    OnBothLoops([&] {
        View view;
        for (auto& p : view.px) p = 0xff336699u;
        view.Draw(s, {1.5f, 2.5f, 1.5f, 0, 0, 1.5f});
        for (uint32_t p : view.px) EXPECT_EQ(p, 0xff336699u);
    });
}

}  // namespace
