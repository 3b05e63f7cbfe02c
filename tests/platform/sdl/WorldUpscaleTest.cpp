// Scaling the capped world up to the view: the exact-double path's weights and edges.
#include "platform/sdl/WorldUpscale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/DrawList.h"
#include "platform/sdl/LightMap.h"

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

// Random pixels, some transparent (the background, which light does not reach).
std::vector<uint32_t> Noise(int w, int h) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    uint32_t seed = 99;
    for (auto& p : px) {
        seed = seed * 1664525u + 1013904223u;
        p = seed % 3 ? seed | 0xff000000u : seed & 0x00ffffffu;
    }
    return px;
}

// The 256-bit and 128-bit loops agree to the bit, and lighting the rows on their way up gives
// what lighting the world first and doubling it gives, leaving the world itself as it was.
TEST(WorldUpscaleTest, EveryPathAgreesAndLightingOnTheWayEqualsLightingFirst) {
    engine::FrameDrawList f;
    f.lit = true;
    f.ambient = {0.4f, 0.5f, 0.6f, 1};
    f.orthographicSize = 5;
    engine::LightShape s;
    s.radius = 3;
    f.lights.push_back({s, {1.5f, 0.5f, 2, 1}});
    for (auto [w, h] : {std::pair{53, 7}, {8, 2}, {1, 1}, {130, 40}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const std::vector<uint32_t> world = Noise(w, h);
        LightMap light;
        light.Build(f, w, h);
        std::vector<uint32_t> litFirst = world;
        light.Apply(litFirst.data(), w * 4, w, h);
        std::vector<uint32_t> reference(4 * world.size());
        AllowUpscaleAvx2(false);
        UpscaleDouble(litFirst.data(), w * 4, w, h, reference.data(), 2 * w * 4);
        for (bool avx2 : {false, true}) {
            AllowUpscaleAvx2(avx2);
            std::vector<uint32_t> plain(reference.size()), onTheWay(reference.size());
            UpscaleDouble(litFirst.data(), w * 4, w, h, plain.data(), 2 * w * 4);
            std::vector<uint32_t> source = world;
            UpscaleDouble(source.data(), w * 4, w, h, onTheWay.data(), 2 * w * 4, &light);
            EXPECT_EQ(plain, reference) << "avx2 " << avx2;
            EXPECT_EQ(onTheWay, reference) << "avx2 " << avx2;
            EXPECT_EQ(source, world);
        }
    }
    AllowUpscaleAvx2(true);
}

}  // namespace
