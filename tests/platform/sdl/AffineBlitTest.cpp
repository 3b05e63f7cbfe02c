// The affine blit on its own: where turned and mirrored pictures land pixel for pixel, how
// stretching interpolates, tint and alpha, and that nothing is written outside the clip.
#include "platform/sdl/AffineBlit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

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

// Runs `check` with the 256-bit loop (where the processor has it) and with the two-pixel loop.
void OnBothLoops(const std::function<void()>& check) {
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "256-bit loop" : "two-pixel loop");
        AllowAffineAvx2(wide);
        check();
    }
    AllowAffineAvx2(true);
}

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

}  // namespace
