// The stretched loop for unturned pictures against the general loop, pixel for pixel, with and
// without the map of flat windows: the runs of one colour it reads along each cell row, and the
// groups it fills from them or skips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/sdl/AffineBlit.h"
#include "platform/sdl/AffineBothLoops.h"

using namespace platform::sdl;

namespace {

constexpr int kCell = 1 << AffineSource::kBlockShift;

// Columns of flat colour and of nothing, as a crowd of flat-shaded figures has them, with edges
// at and between cell boundaries: clear, opaque red, translucent green, a column of soft noise,
// nearly opaque blue, clear, a soft gradient, opaque yellow; a clear top, a soft row across at
// 41 and a clear hole in the blue. Single opaque pixels in two corners keep the visible box
// the whole picture, so both loops start their rows at the same pixels.
constexpr int kW = 240, kH = 90;
std::vector<uint32_t> Columns() {
    std::vector<uint32_t> px(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint32_t c = 0;
            if (x >= 16 && x < 46) c = 0xffd02020u;
            if (x >= 46 && x < 74) c = 0x9020ff40u;
            if (x >= 74 && x < 77) c = static_cast<uint32_t>(60 + (x * 37 + y * 11) % 190) << 24;
            if (x >= 77 && x < 111) c = 0xfc2040ffu;
            if (x >= 141 && x < 161) c = static_cast<uint32_t>(80 + x) << 24 | 0x40a0e0u;
            if (x >= 161) c = 0xfff0d020u;
            if (y < 6) c = 0;
            if (y == 41) c = static_cast<uint32_t>(15 + x) << 24 | 0xffe0a0u;
            if (x >= 90 && x < 100 && y >= 60 && y < 75) c = 0;
            px[y * kW + x] = c;
        }
    px[kW - 1] = px[(kH - 1) * kW] = 0xff102030u;
    return px;
}

TEST(AffineStretchedTest, RowRunsHoldOnlyCellsWhoseSamplesAreTheirColour) {
    const std::vector<uint32_t> px = Columns();
    const AffineSource s = AffineSource::From(px.data(), kW * 4, kW, kH);
    ASSERT_FALSE(s.blocks.empty());
    const int cellRows = kH / kCell + 1, cellColumns = kW / kCell + 1;
    ASSERT_EQ(s.rowRunStart.size(), static_cast<size_t>(cellRows) + 1);
    auto texel = [&](int x, int y) { return s.pixels[static_cast<size_t>(y) * s.stride + x]; };
    int flatCells = 0, emptyCells = 0;
    for (int cy = 0; cy < cellRows; ++cy) {
        int lastEnd = 0;
        for (int r = s.rowRunStart[cy]; r < s.rowRunStart[cy + 1]; ++r) {
            const AffineSource::FlatRun& run = s.rowRuns[r];
            SCOPED_TRACE(::testing::Message()
                         << "cell row " << cy << ", cells " << run.from << " to " << run.to);
            ASSERT_GE(run.from, lastEnd);  // in order, apart
            ASSERT_LT(run.from, run.to);
            ASSERT_LE(run.to, cellColumns);
            lastEnd = run.to;
            // Every sample with its top-left texel in a cell reads that texel and the ones right
            // of and below it (within the bordered picture).
            (run.colour ? flatCells : emptyCells) += run.to - run.from;
            for (int cx = run.from; cx < run.to; ++cx)
                for (int y = kCell * cy; y <= std::min(kCell * cy + kCell, kH + 1); ++y)
                    for (int x = kCell * cx; x <= std::min(kCell * cx + kCell, kW + 1); ++x)
                        ASSERT_EQ(texel(x, y), run.colour) << "texel " << x << "," << y;
        }
    }
    // The fixture has both kinds, over most of the picture: the runs find what the map knows.
    EXPECT_GT(flatCells, cellRows * cellColumns / 4);
    EXPECT_GT(emptyCells, cellRows * cellColumns / 8);
}

// `source` drawn at `placement` over the varied view.
std::vector<uint32_t> Drawn(const AffineSource& source, const AffinePlacement& placement, int size,
                            ClipRect clip, BlitTint tint, bool shortcuts, bool wide) {
    std::vector<uint32_t> view = VariedView(size);
    AllowAffineShortcuts(shortcuts);
    AllowWideLoops(wide);
    AffineBlit(source, placement, view.data(), size * 4, clip, tint);
    AllowAffineShortcuts(true);
    AllowWideLoops(true);
    return view;
}

// Pixel for pixel, the stretched loop with the map against itself without one, and against the
// general loops with the shortcuts off: the 256-bit one, save a row's last one to three pixels,
// which take the two-pixel loop's arithmetic (its 8-bit vertical weights) in both. On processors
// without 256-bit registers, against the two-pixel loop throughout.
TEST(AffineStretchedTest, StretchedRowsGiveThePixelsOfTheGeneralLoop) {
    const std::vector<uint32_t> px = Columns();
    const AffineSource mapped = AffineSource::From(px.data(), kW * 4, kW, kH);
    ASSERT_TRUE(VisibleBoxIsWhole(mapped));
    ASSERT_FALSE(mapped.blocks.empty());
    AffineSource unmapped = mapped;
    unmapped.blocks = {};
    unmapped.rowRuns = {};
    unmapped.rowRunStart = {};
    constexpr int kView = 256;
    const ClipRect whole{0, 0, kView, kView};
    const PlacementCase cases[] = {
        {"on the beat", {20.3f, 30.6f, 1.08f, 0, 0, 0.9f}, whole},
        {"on the beat, sides past the view", {-9.6f, 170.2f, 1.76f, 0, 0, 0.95f}, whole},
        {"magnified", {5.5f, 2.25f, 2.5f, 0, 0, 3.1f}, whole},
        {"minified", {40.7f, 20.2f, 0.55f, 0, 0, 0.6f}, whole},
        {"minified to almost four texels a pixel", {30.1f, 50.4f, 0.26f, 0, 0, 0.3f}, whole},
        {"minified to four texels a pixel", {10.5f, 80.5f, 0.25f, 0, 0, 0.25f}, whole},
        {"mirrored", {230.4f, 10.7f, -1.3f, 0, 0, 1.1f}, whole},
        {"mirrored and minified", {180.2f, 70.9f, -0.45f, 0, 0, 0.7f}, whole},
        {"upside down", {12.6f, 200.3f, 1.2f, 0, 0, -1.9f}, whole},
        {"mirrored and upside down", {210.8f, 150.1f, -1.05f, 0, 0, -1.4f}, whole},
        {"rows and columns cut by the clip", {3.3f, 4.4f, 1.5f, 0, 0, 1.6f}, {37, 21, 171, 97}},
        {"mirrored, cut by the clip", {240.1f, 30.2f, -1.5f, 0, 0, 1.2f}, {61, 40, 203, 130}},
    };
    const BlitTint tints[] = {{}, {200, 90, 40, 255}, {255, 255, 255, 140}};
    const bool wide = WideLoopsUsable();
    for (const auto& c : cases)
        for (const BlitTint& tint : tints) {
            SCOPED_TRACE(::testing::Message() << c.name << ", tint alpha " << int{tint.a});
            auto draw = [&](const AffineSource& s, bool shortcuts, bool wideLoops) {
                return Drawn(s, c.placement, kView, c.clip, tint, shortcuts, wideLoops);
            };
            const std::vector<uint32_t> general = draw(mapped, false, wide),
                                        twoPixel = draw(mapped, false, false),
                                        drawn = draw(mapped, true, wide);
            EXPECT_TRUE(drawn == draw(unmapped, true, wide));
            EXPECT_TRUE(draw(mapped, true, false) == twoPixel);
            EXPECT_FALSE(drawn == VariedView(kView));
            for (int y = 0; y < kView; ++y) {
                int rowEnd = 0;
                for (int x = 0; x < kView; ++x) {
                    const size_t i = static_cast<size_t>(y) * kView + x;
                    if (drawn[i] == general[i]) continue;
                    ++rowEnd;
                    EXPECT_EQ(drawn[i], twoPixel[i])
                        << "at " << x << "," << y << std::hex << ": general loop " << general[i];
                }
                EXPECT_LE(rowEnd, 3) << "row " << y;
            }
        }
}

}  // namespace
