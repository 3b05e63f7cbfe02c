// The affine blit's map of flat cells: each window's entry against a brute-force reading of the
// picture, and groups of samples filled from the map against the general loop, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/sdl/AffineBlit.h"
#include "platform/sdl/AffineBothLoops.h"

using namespace platform::sdl;

namespace {

constexpr int kCell = 1 << AffineSource::kBlockShift;

// The entry a window must have: the one colour of its 9x9 bordered texels (clamped to the
// bordered picture), else the mixed marker.
uint32_t WindowByHand(const AffineSource& s, int cx, int cy) {
    const int x0 = cx * kCell, y0 = cy * kCell;
    const int x1 = std::min(x0 + 2 * kCell, s.width + 1),
              y1 = std::min(y0 + 2 * kCell, s.height + 1);
    const uint32_t first = s.pixels[static_cast<size_t>(y0) * s.stride + x0];
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (s.pixels[static_cast<size_t>(y) * s.stride + x] != first)
                return AffineSource::kMixedBlock;
    return first;
}

// Flat translucent regions over whole windows and edges placed against them, in bordered texel
// coordinates (one more than the picture's): blue rows up to 11, then red columns up to 23, green
// up to 40 and clear beyond, with a soft band across rows 31 to 33, and an opaque last row and
// column that keep the visible box the whole picture. The red-green edge at column 24 and the
// blue-red one at row 12 lie on the last column and row of a window; column 41 lies one past a
// window's end, where a group of samples that reaches too far would read.
constexpr int kW = 160, kH = 120;
std::vector<uint32_t> Regions() {
    std::vector<uint32_t> px(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint32_t c = x < 23 ? 0x80ff2020u : x < 40 ? 0x9020ff40u : 0;
            if (y <= 10) c = 0xc02040ffu;
            if (y >= 30 && y <= 32) c = static_cast<uint32_t>(40 + x * 3) << 24 | 0xffe0a0u;
            if (x == kW - 1 || y == kH - 1) c = 0xff102030u;
            px[y * kW + x] = c;
        }
    return px;
}

// Bands of flat colour across the picture, side by side without a soft edge between them, so a
// row of groups meets one flat colour after another: translucent red, opaque blue, translucent
// green, nothing, the same green again, a faint line (mixed windows between two runs of one
// colour), green, opaque yellow, nothing. Rows 40 to 45 are empty across, so rows along the bands
// break too; an opaque last row and column keep the visible box the whole picture.
constexpr int kBandsW = 230, kBandsH = 90;
std::vector<uint32_t> Bands() {
    const struct {
        int until;
        uint32_t colour;
    } bands[] = {{28, 0x80ff2020u},  {56, 0xff2040ffu},  {84, 0x9020ff40u},
                 {112, 0},           {140, 0x9020ff40u}, {141, 0x40ffffffu},
                 {168, 0x9020ff40u}, {196, 0xfff0d020u}, {kBandsW, 0}};
    std::vector<uint32_t> px(kBandsW * kBandsH);
    for (int y = 0; y < kBandsH; ++y)
        for (int x = 0; x < kBandsW; ++x) {
            uint32_t c = 0;
            for (const auto& band : bands)
                if (x < band.until) {
                    c = band.colour;
                    break;
                }
            if (y >= 40 && y <= 45) c = 0;
            if (x == kBandsW - 1 || y == kBandsH - 1) c = 0xff102030u;
            px[y * kBandsW + x] = c;
        }
    return px;
}

AffinePlacement Turned(float x, float y, float degrees, float sx, float sy) {
    const float a = degrees * 3.14159265f / 180;
    return AffinePlacement{
        x, y, sx * std::cos(a), -sx * std::sin(a), sy * std::sin(a), sy * std::cos(a)};
}

struct PlacementCase {
    const char* name;
    AffinePlacement placement;
    ClipRect clip;
};

// `source` drawn in each case with each tint over a square view `view` wide, on both loops: the
// same pixels with the shortcuts on as with them off.
void ExpectShortcutsChangeNothing(const AffineSource& source, int view,
                                  const std::vector<PlacementCase>& cases,
                                  const std::vector<BlitTint>& tints) {
    OnBothLoops([&] {
        for (const PlacementCase& c : cases)
            for (const BlitTint& tint : tints) {
                SCOPED_TRACE(::testing::Message()
                             << c.name << ", tint " << int{tint.r} << "," << int{tint.g} << ","
                             << int{tint.b} << "," << int{tint.a});
                const auto views =
                    DrawWithAndWithoutShortcuts(source, c.placement, view, c.clip, tint);
                const auto differs =
                    std::mismatch(views[0].begin(), views[0].end(), views[1].begin());
                EXPECT_TRUE(differs.first == views[0].end())
                    << "first at pixel " << (differs.first - views[0].begin()) << ": " << std::hex
                    << *differs.first << " instead of " << *differs.second;
            }
    });
}

TEST(AffineBlocksTest, EachWindowHoldsItsOneColourOrIsMixed) {
    std::vector<uint32_t> px = Regions();
    // One red texel a shade off at bordered (12, 20): the far corner of the red window from cell
    // (1, 3), the first texel of the one from cell (3, 5).
    px[19 * kW + 11] = 0x80ff2021u;
    const AffineSource s = AffineSource::From(px.data(), kW * 4, kW, kH);
    const int columns = kW / kCell + 1, rows = kH / kCell + 1;
    ASSERT_EQ(s.blockStride, columns + 1);  // after a leading mixed column
    ASSERT_EQ(s.blocks.size(), static_cast<size_t>((columns + 1) * (rows + 1)));
    auto window = [&](const AffineSource& from, int cx, int cy) {
        return from.blocks[static_cast<size_t>(cy + 1) * from.blockStride + cx + 1];
    };
    int flat = 0, empty = 0;
    for (int cy = -1; cy < rows; ++cy)
        for (int cx = -1; cx < columns; ++cx) {
            const uint32_t entry = window(s, cx, cy);
            EXPECT_EQ(entry, cx < 0 || cy < 0 ? AffineSource::kMixedBlock : WindowByHand(s, cx, cy))
                << "window " << cx << "," << cy;
            flat += entry != AffineSource::kMixedBlock && entry != 0;
            empty += entry == 0;
        }
    EXPECT_GT(flat, 0);  // the fixture has windows of each kind
    EXPECT_GT(empty, 0);
    EXPECT_EQ(window(s, 1, 3), AffineSource::kMixedBlock);
    EXPECT_EQ(window(s, 3, 5), AffineSource::kMixedBlock);
    EXPECT_EQ(window(s, 4, 3), AffineSource::kMixedBlock);     // green in its last column
    EXPECT_EQ(window(s, 2, 1), AffineSource::kMixedBlock);     // red in its last row
    EXPECT_EQ(window(s, 6, 3), s.pixels[12 * s.stride + 24]);  // all green
    px[19 * kW + 11] = 0x80ff2020u;
    const AffineSource even = AffineSource::From(px.data(), kW * 4, kW, kH);
    EXPECT_EQ(window(even, 1, 3), even.pixels[12 * even.stride + 4]);  // premultiplied red
    EXPECT_EQ(window(even, 3, 5), window(even, 1, 3));
}

TEST(AffineBlocksTest, APictureOfFineDetailKeepsNoMap) {
    // Squares of two texels: no window is flat, and every look-up would be wasted.
    std::vector<uint32_t> px(40 * 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            px[y * 40 + x] = (x / 2 + y / 2) % 2 ? 0xff2040ffu : 0x80ffffffu;
    const AffineSource s = AffineSource::From(px.data(), 40 * 4, 40, 40);
    EXPECT_TRUE(s.blocks.empty());
    EXPECT_EQ(s.Bytes(), s.pixels.size() * sizeof(uint32_t));
}

TEST(AffineBlocksTest, FlatAndEmptyGroupsGiveThePixelsOfTheGeneralLoop) {
    const std::vector<uint32_t> px = Regions();
    const AffineSource s = AffineSource::From(px.data(), kW * 4, kW, kH);
    // The same box with and without the shortcuts, so rows and groups start at the same pixels.
    ASSERT_EQ(s.visibleX0, 0);
    ASSERT_EQ(s.visibleY0, 0);
    ASSERT_EQ(s.visibleX1, kW);
    ASSERT_EQ(s.visibleY1, kH);
    constexpr int kView = 224;
    const ClipRect whole{0, 0, kView, kView};
    const std::vector<PlacementCase> cases = {
        {"slightly turned, along the cells", Turned(20.3f, 30.6f, 3, 1, 1), whole},
        {"diagonal across the cells", Turned(40.5f, 10.25f, 45, 1, 1), whole},
        {"turned and magnified", Turned(30.1f, 2.7f, 20, 1.7f, 1.7f), whole},
        {"near a quarter turn", Turned(15.4f, 70.2f, 89.9f, 1.1f, 1.1f), whole},
        {"mirrored and turned", Turned(80.6f, 20.4f, 12, -1.2f, 1), whole},
        {"upside down", Turned(70.2f, 75.3f, 183, 1, 1), whole},
        {"minified", Turned(20.7f, 30.2f, 31, 0.45f, 0.4f), whole},
        {"minified past four texels a pixel", Turned(30.7f, 40.2f, 58, 0.22f, 0.3f), whole},
        // Rows cut inside flat windows, so that a row's last pixels (the masked group) can lie
        // in one while they run towards smaller texel coordinates.
        {"shrunk, rows cut by the clip", Turned(30.6f, 50.4f, -50, 0.6f, 0.6f), {0, 0, 47, kView}},
        {"shrunk more, rows cut by the clip",
         Turned(20.6f, 60.4f, -35, 0.5f, 0.5f),
         {0, 0, 33, kView}},
    };
    ExpectShortcutsChangeNothing(s, kView, cases, {{}, {255, 255, 255, 140}});
}

TEST(AffineBlocksTest, RunsOfFlatGroupsThatChangeColourGiveThePixelsOfTheGeneralLoop) {
    const std::vector<uint32_t> px = Bands();
    const AffineSource s = AffineSource::From(px.data(), kBandsW * 4, kBandsW, kBandsH);
    ASSERT_FALSE(s.blocks.empty());
    ASSERT_EQ(s.visibleX1 - s.visibleX0, kBandsW);
    ASSERT_EQ(s.visibleY1 - s.visibleY0, kBandsH);
    constexpr int kView = 300;
    const ClipRect whole{0, 0, kView, kView};
    const std::vector<PlacementCase> cases = {
        // Rows across the bands: runs of one colour, then the next, within a row.
        {"slightly turned, rows across the bands", Turned(30.3f, 40.6f, 4, 1, 1), whole},
        {"turned back, rows across the bands", Turned(20.2f, 70.4f, -23, 1.3f, 1.2f), whole},
        {"mirrored, rows running back across", Turned(260.4f, 30.7f, 9, -1, 1), whole},
        // Rows along the bands: long runs of one colour, the colour changing from row to row.
        {"near a quarter turn", Turned(100.6f, 20.2f, 89.7f, 1, 1), whole},
        {"near a quarter turn, mirrored", Turned(20.6f, 10.2f, 90.4f, -1.1f, 1.1f), whole},
        // Rows cut by the clip inside a run, at either end of the view's part.
        {"rows cut inside runs", Turned(10.3f, 30.6f, 17, 1.2f, 1.2f), {37, 0, 211, kView}},
        {"shrunk, rows cut inside runs", Turned(15.8f, 20.1f, -62, 0.6f, 0.7f), {0, 0, 51, kView}},
    };
    // Opaque (over which an opaque flat colour hides the view), see-through, and coloured.
    ExpectShortcutsChangeNothing(s, kView, cases, {{}, {255, 255, 255, 140}, {90, 200, 255, 255}});
}

}  // namespace
