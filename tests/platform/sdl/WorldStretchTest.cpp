// Scaling the world to a view of any size: against an exact bilinear reference, both loops.
#include "platform/sdl/WorldStretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/WideLoops.h"

using namespace platform::sdl;

namespace {

constexpr uint32_t kPadding = 0x5a5a5a5au;

struct Sizes {
    int w, h, viewW, viewH;
    int worldPad = 0, viewPad = 0;  // pixels of padding after each row
};

// A picture laid out with padding after each row: the world's padding holds a colour no sample
// may show, the view's a marker that must survive.
struct Picture {
    int w, h, pitchPixels;
    std::vector<uint32_t> px;
    Picture(int width, int height, int pad, uint32_t fill)
        : w(width),
          h(height),
          pitchPixels(width + pad),
          px(static_cast<size_t>(pitchPixels) * h, fill) {}
    uint32_t& At(int x, int y) { return px[static_cast<size_t>(y) * pitchPixels + x]; }
    int Pitch() const { return pitchPixels * 4; }
};

Picture NoiseWorld(const Sizes& s) {
    Picture world(s.w, s.h, s.worldPad, 0xff00ff00u);
    uint32_t seed = 12345u + static_cast<uint32_t>(s.w * 31 + s.h);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            world.At(x, y) = seed | 0xff000000u;
        }
    return world;
}

Picture Stretched(Picture& world, const Sizes& s, bool wide) {
    Picture view(s.viewW, s.viewH, s.viewPad, kPadding);
    AllowWideLoops(wide);
    StretchWorld(world.px.data(), world.Pitch(), s.w, s.h, view.px.data(), view.Pitch(), s.viewW,
                 s.viewH);
    AllowWideLoops(true);
    return view;
}

// Where a view pixel's centre falls in the world, clamped to the outer centres: the left (or
// upper) pixel and the weight of the next.
std::pair<int, double> Sample(int i, int from, int to) {
    const double at = std::clamp((i + 0.5) * from / to - 0.5, 0.0, from - 1.0);
    const int left = std::min(static_cast<int>(at), from - 1);
    return {left, at - left};
}

double Channel(uint32_t p, int c) {
    return (p >> (8 * c)) & 255;
}

// Every view pixel within 1 of the exact bilinear value per channel, and exactly the world's
// pixel where the sample falls on one; the padding untouched.
void ExpectMatchesReference(Picture& world, Picture& view) {
    for (int y = 0; y < view.h; ++y) {
        const auto [top, fy] = Sample(y, world.h, view.h);
        const int bottom = std::min(top + 1, world.h - 1);
        for (int x = 0; x < view.w; ++x) {
            const auto [left, fx] = Sample(x, world.w, view.w);
            const int right = std::min(left + 1, world.w - 1);
            const uint32_t got = view.At(x, y);
            if (fx == 0 && fy == 0) {
                ASSERT_EQ(got, world.At(left, top)) << x << "," << y;
                continue;
            }
            for (int c = 0; c < 4; ++c) {
                const double up = Channel(world.At(left, top), c) * (1 - fx) +
                                  Channel(world.At(right, top), c) * fx;
                const double down = Channel(world.At(left, bottom), c) * (1 - fx) +
                                    Channel(world.At(right, bottom), c) * fx;
                ASSERT_NEAR(Channel(got, c), up * (1 - fy) + down * fy, 1.0)
                    << x << "," << y << " channel " << c;
            }
        }
        for (int x = view.w; x < view.pitchPixels; ++x) ASSERT_EQ(view.At(x, y), kPadding);
    }
}

const Sizes kSizes[] = {
    {12, 9, 16, 12},            // x 4/3
    {96, 6, 128, 8, 0, 2},      // x 4/3, a row of the same few quads
    {160, 90, 213, 120, 3, 5},  // x 4/3, not a multiple of eight, padded
    {11, 7, 33, 21},            // x 3
    {48, 8, 144, 24, 0, 1},     // x 3, wide groups, an odd view pitch
    {61, 13, 65, 14, 1, 3},     // x 1.07
    {40, 10, 40, 31},           // x 1 across, > 1 down
    {40, 10, 97, 10, 2, 0},     // > 1 across, x 1 down
    {1, 1, 7, 5},               // a 1-pixel world
    {2, 2, 19, 11, 1, 1},       // a 2-pixel world
    {9, 1, 37, 3},              // one world row: the edges repeat across
    {37, 5, 37, 5, 3, 2},       // the same size: a copy
    {800, 6, 1067, 8, 1, 3},    // x 4/3 wider than a strip of the view
    {700, 3, 2100, 9},          // x 3 over three strips
    {40, 20, 25, 13, 1, 1},     // a view smaller than its world still samples it
};

class WorldStretchSizes : public testing::TestWithParam<Sizes> {};

TEST_P(WorldStretchSizes, BothLoopsMatchTheExactBilinearValueAndEachOther) {
    const Sizes s = GetParam();
    Picture world = NoiseWorld(s);
    Picture narrow = Stretched(world, s, false);
    ExpectMatchesReference(world, narrow);
    Picture wide = Stretched(world, s, true);
    ExpectMatchesReference(world, wide);
    EXPECT_EQ(wide.px, narrow.px);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorldStretchSizes, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<Sizes>& param) {
                             const Sizes& s = param.param;
                             return std::to_string(s.w) + "x" + std::to_string(s.h) + "_to_" +
                                    std::to_string(s.viewW) + "x" + std::to_string(s.viewH);
                         });

TEST(WorldStretchTest, AFlatWorldStaysExactlyFlat) {
    for (const Sizes& s : {Sizes{1920 / 8, 1080 / 8, 2560 / 8, 1440 / 8}, Sizes{43, 24, 129, 72}})
        for (bool wide : {false, true}) {
            Picture world(s.w, s.h, 0, 0xff3c8ad1u);
            Picture view = Stretched(world, s, wide);
            EXPECT_EQ(std::count(view.px.begin(), view.px.end(), 0xff3c8ad1u), s.viewW * s.viewH)
                << s.w << "x" << s.h << (wide ? " wide" : " narrow");
        }
}

// Each half of the view taken from a world whose left and right halves differ: the picture is not
// shifted, and the outer view pixels repeat the world's edges.
TEST(WorldStretchTest, TheEdgesRepeatAndTheMiddleStaysInTheMiddle) {
    const Sizes s{16, 4, 64, 16};
    for (bool wide : {false, true}) {
        Picture world(s.w, s.h, 0, 0);
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) world.At(x, y) = x < s.w / 2 ? 0xff000000u : 0xffffffffu;
        Picture view = Stretched(world, s, wide);
        for (int y = 0; y < s.viewH; ++y) {
            // x 4: the first and last view pixels before the outer centres, and the boundary
            // mixed symmetrically between view pixels 31 and 32.
            EXPECT_EQ(view.At(0, y), 0xff000000u);
            EXPECT_EQ(view.At(1, y), 0xff000000u);
            EXPECT_EQ(view.At(s.viewW - 1, y), 0xffffffffu);
            EXPECT_EQ(view.At(s.viewW - 2, y), 0xffffffffu);
            EXPECT_EQ(Channel(view.At(31, y), 0) + Channel(view.At(32, y), 0), 255);
        }
    }
}

}  // namespace
