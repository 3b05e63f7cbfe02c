// Scaling the capped world up to the view: the exact-double path's weights and edges.
#include "platform/sdl/WorldUpscale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "platform/sdl/LightMap.h"
#include "platform/sdl/WideLoops.h"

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

// A dim ambient light (every pixel lit) and one coloured light.
engine::FrameDrawList DimWithOneLight() {
    engine::FrameDrawList f;
    f.lit = true;
    f.ambient = {0.4f, 0.5f, 0.6f, 1};
    f.orthographicSize = 5;
    engine::LightShape s;
    s.radius = 3;
    f.lights.push_back({s, {1.5f, 0.5f, 2, 1}});
    return f;
}

// The 256-bit and 128-bit loops agree to the bit, and lighting the rows on their way up gives
// what lighting the world first and doubling it gives, leaving the world itself as it was.
TEST(WorldUpscaleTest, EveryPathAgreesAndLightingOnTheWayEqualsLightingFirst) {
    const engine::FrameDrawList f = DimWithOneLight();
    for (auto [w, h] : {std::pair{53, 7}, {8, 2}, {1, 1}, {130, 40}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const std::vector<uint32_t> world = Noise(w, h);
        LightMap light;
        light.Build(f, w, h);
        std::vector<uint32_t> litFirst = world;
        light.Apply(litFirst.data(), w * 4, w, h);
        std::vector<uint32_t> reference(4 * world.size());
        AllowWideLoops(false);
        UpscaleDouble(litFirst.data(), w * 4, w, h, reference.data(), 2 * w * 4);
        for (bool avx2 : {false, true}) {
            AllowWideLoops(avx2);
            std::vector<uint32_t> plain(reference.size()), onTheWay(reference.size());
            UpscaleDouble(litFirst.data(), w * 4, w, h, plain.data(), 2 * w * 4);
            std::vector<uint32_t> source = world;
            UpscaleDouble(source.data(), w * 4, w, h, onTheWay.data(), 2 * w * 4, &light);
            EXPECT_EQ(plain, reference) << "avx2 " << avx2;
            EXPECT_EQ(onTheWay, reference) << "avx2 " << avx2;
            EXPECT_EQ(source, world);
        }
    }
    AllowWideLoops(true);
}

// The exact-double arithmetic pixel by pixel: 3/4 + 1/4 as twice-rounded-up byte averages, the
// rows mixed first and then the columns, the edge pixels repeated past the ends.
uint32_t Average(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((((a >> shift) & 255) + ((b >> shift) & 255) + 1) >> 1) << shift;
    return out;
}

std::vector<uint32_t> DoubledByHand(const std::vector<uint32_t>& world, int w, int h) {
    auto at = [&](int x, int y) {
        return world[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
    };
    auto mix = [](uint32_t nearer, uint32_t farther) {
        return Average(nearer, Average(nearer, farther));
    };
    std::vector<uint32_t> view(4 * world.size());
    for (int y = 0; y < 2 * h; ++y)
        for (int x = 0; x < 2 * w; ++x) {
            const int wx = x / 2, wy = y / 2, dx = x % 2 ? 1 : -1, dy = y % 2 ? 1 : -1;
            auto rows = [&](int cx) { return mix(at(cx, wy), at(cx, wy + dy)); };
            view[static_cast<size_t>(y) * 2 * w + x] = mix(rows(wx), rows(wx + dx));
        }
    return view;
}

struct DoubleCase {
    const char* light;  // none, dim (everything lit) or one (only where the light reaches)
    int width;
};

// Small and odd sizes through every loop (8 and 16 pixels: whole vectors at both ends), views
// that start off the vectors' alignment (by 1 to 3 pixels) and rows padded past their end: the
// view is the arithmetic's to the bit, lit or not, and nothing outside it is written. Rows of 258
// and 300 pixels are lit in more than one piece, the last piece of 258 shorter than the view's
// skew from its vectors.
TEST(WorldUpscaleTest, TheOnePassDoublingIsThePerPixelArithmetic) {
    const DoubleCase cases[] = {
        {"none", 1},  {"none", 2},   {"none", 7},  {"none", 8}, {"none", 9}, {"none", 16},
        {"none", 33}, {"none", 300}, {"dim", 1},   {"dim", 7},  {"dim", 8},  {"dim", 9},
        {"dim", 33},  {"dim", 258},  {"dim", 300}, {"one", 33}, {"one", 300}};
    constexpr uint32_t kUntouched = 0x5a5a5a5au;
    for (const DoubleCase& c : cases)
        for (int h : {1, 2, 3}) {
            const int w = c.width;
            std::vector<uint32_t> world = Noise(w, h);
            engine::FrameDrawList f;
            f.lit = true;
            f.ambient = std::string(c.light) == "one" ? engine::Color{1, 1, 1, 1}
                                                      : engine::Color{0.4f, 0.5f, 0.6f, 1};
            f.orthographicSize = 5;
            engine::LightShape s;
            s.radius = 2;
            f.lights.push_back({s, {1.5f, 0.5f, 2, 1}});
            LightMap light;
            light.Build(f, w, h);
            const bool lit = std::string(c.light) != "none";
            std::vector<uint32_t> litFirst = world;
            if (lit) light.Apply(litFirst.data(), w * 4, w, h);
            const std::vector<uint32_t> want = DoubledByHand(litFirst, w, h);
            for (bool avx2 : {false, true})
                for (int offset = 0; offset < 4; ++offset) {
                    SCOPED_TRACE(testing::Message() << c.light << " " << w << "x" << h << " avx2 "
                                                    << avx2 << " offset " << offset);
                    AllowWideLoops(avx2);
                    const int pitch = 2 * w + 3;  // pixels a view row, three of them padding
                    std::vector<uint32_t> buffer(8 + 2 * h * pitch, kUntouched);
                    // vector's storage is at least 16-byte aligned: start from a 32-byte boundary
                    uint32_t* base = buffer.data();
                    while (reinterpret_cast<uintptr_t>(base) % 32) ++base;
                    uint32_t* view = base + offset;
                    const std::vector<uint32_t> source = world;
                    UpscaleDouble(source.data(), w * 4, w, h, view, pitch * 4,
                                  lit ? &light : nullptr);
                    for (size_t i = 0; i < buffer.size(); ++i) {
                        const std::ptrdiff_t at = buffer.data() + i - view;
                        const int y = at >= 0 ? static_cast<int>(at / pitch) : -1,
                                  x = at >= 0 ? static_cast<int>(at % pitch) : -1;
                        if (y >= 0 && y < 2 * h && x < 2 * w)
                            ASSERT_EQ(buffer[i], want[static_cast<size_t>(y) * 2 * w + x])
                                << x << "," << y;
                        else
                            ASSERT_EQ(buffer[i], kUntouched) << "outside the view at " << at;
                    }
                    EXPECT_EQ(source, world);
                }
        }
    AllowWideLoops(true);
}

// A world taller than 720 rows is lit in cells of four pixels each way, and a drawn world is
// nearly all opaque, which the pass lights from factors worked out once per row of cells: rows
// of opaque runs with a translucent pixel here and there, and the cells changing every fourth row,
// come out as lighting first and doubling does. Widths of a whole vector, of several, and of some
// with single pixels left over; the view starting on the vectors and off them.
TEST(WorldUpscaleTest, TallOpaqueWorldsLitOnTheWayAreLitFirstAndDoubled) {
    const int h = 730;
    const engine::FrameDrawList f = DimWithOneLight();
    for (int w : {8, 45, 64}) {
        std::vector<uint32_t> world = Noise(w, h);
        for (size_t i = 0; i < world.size(); ++i)
            if (i % 37) world[i] |= 0xff000000u;
        LightMap light;
        light.Build(f, w, h);
        std::vector<uint32_t> litFirst = world;
        light.Apply(litFirst.data(), w * 4, w, h);
        const std::vector<uint32_t> want = DoubledByHand(litFirst, w, h);
        for (bool avx2 : {false, true})
            for (int offset : {0, 2}) {
                SCOPED_TRACE(testing::Message() << w << " avx2 " << avx2 << " offset " << offset);
                AllowWideLoops(avx2);
                std::vector<uint32_t> buffer(16 + 4 * world.size());  // aligned by hand below
                uint32_t* base = buffer.data();
                while (reinterpret_cast<uintptr_t>(base) % 32) ++base;
                uint32_t* view = base + offset;
                UpscaleDouble(world.data(), w * 4, w, h, view, 2 * w * 4, &light);
                ASSERT_TRUE(std::equal(want.begin(), want.end(), view));
            }
    }
    AllowWideLoops(true);
}

}  // namespace
