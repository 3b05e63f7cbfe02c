// Scaling the capped world up to the view: the exact-double path's weights and edges.
#include "platform/sdl/WorldUpscale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace platform::sdl;

namespace {

int Red(uint32_t c) {
    return (c >> 16) & 255;
}

TEST(WorldUpscaleTest, DoubleSizeWeighsThreeQuartersNearAndAQuarterFar) {
    // A 9x3 ramp of red (odd width: vector and scalar columns alike), doubled to 18x6.
    const int w = 9, h = 3;
    std::vector<uint32_t> src(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            src[y * w + x] = 0xff000000u | static_cast<uint32_t>(x * 30 + y * 5) << 16;
    std::vector<uint32_t> dst(4 * w * h, 0);
    UpscaleDouble(src.data(), w * 4, w, h, dst.data(), 2 * w * 4);
    auto at = [&](int x, int y) { return Red(dst[y * 2 * w + x]); };
    auto srcAt = [&](int x, int y) { return Red(src[y * w + x]); };
    for (int y = 0; y < 2 * h; ++y)
        for (int x = 0; x < 2 * w; ++x) {
            // View pixel centres fall a quarter of a world pixel from the nearest one's centre.
            int nx = x / 2, ny = y / 2;
            int fx = std::clamp(x % 2 ? nx + 1 : nx - 1, 0, w - 1),
                fy = std::clamp(y % 2 ? ny + 1 : ny - 1, 0, h - 1);
            double row = 0.75 * srcAt(nx, ny) + 0.25 * srcAt(fx, ny),
                   far = 0.75 * srcAt(nx, fy) + 0.25 * srcAt(fx, fy);
            EXPECT_NEAR(at(x, y), 0.75 * row + 0.25 * far, 2) << x << "," << y;
            EXPECT_EQ(dst[y * 2 * w + x] >> 24, 255u);
        }
}

}  // namespace
