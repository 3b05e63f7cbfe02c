#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/render/DrawList.h"
#include "platform/sdl/LightMap.h"
#include "platform/sdl/WideLoops.h"

using platform::sdl::AllowWideLoops;
using platform::sdl::LightMap;

namespace {

engine::FrameDrawList Ambient(engine::Color c) {
    engine::FrameDrawList f;
    f.lit = true;
    f.ambient = c;
    return f;
}

// 7 pixels a row: four through the vector path, three through the scalar tail.
std::vector<uint32_t> Row(uint32_t px) {
    return std::vector<uint32_t>(7, px);
}

struct Case {
    engine::Color light;
    uint32_t in, out;
};

TEST(LightMapTest, MultipliesByTheLightWeightedByCoverage) {
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f, 1}, 0xff806040u, 0xff403020u},  // opaque: halved
        {{2, 1, 0, 1}, 0xff806040u, 0xffff6000u},           // brighter saturates, zero removes
        {{0, 0, 0, 1}, 0x00806040u, 0x00806040u},           // background (alpha 0): untouched
        {{0, 0, 0, 1}, 0x80806040u, 0x80403020u},           // half covered: half lit
        {{1, 1, 1, 1}, 0xff123456u, 0xff123456u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.in);
        LightMap map;
        map.Build(Ambient(c.light), 7, 1);
        auto px = Row(c.in);
        map.Apply(px.data(), 7 * 4, 7, 1);
        for (int x = 0; x < 7; ++x) EXPECT_EQ(px[x], c.out) << "x " << x;
    }
}

TEST(LightMapTest, PointLightAddsAroundItsPosition) {
    engine::FrameDrawList f = Ambient({0.1f, 0.1f, 0.1f, 1});
    f.orthographicSize = 5;  // 100x100 view: 10 px a unit
    engine::LightShape s;
    s.x = 2;
    s.radius = 1;
    f.lights.push_back({s, {1, 0, 0, 1}});
    LightMap map;
    map.Build(f, 100, 100);
    EXPECT_GT(map.At(70, 50).r, 0.8f);  // on the light (the cell centre is 0.14 units off)
    EXPECT_NEAR(map.At(70, 50).g, 0.1f, 0.01f);
    EXPECT_NEAR(map.At(30, 50).r, 0.1f, 0.01f);  // far from it
}

// The per-pixel arithmetic every path must reproduce: colour x (1 + (light - 1) x alpha), in 8.8
// fixed point, saturated.
uint32_t Expected(uint32_t px, engine::Color light) {
    const int a = static_cast<int>(px >> 24);
    auto channel = [a](int c, float l) {
        const int fixed = static_cast<int>(l * 256 + 0.5f);
        const int eff = 256 + (((fixed - 256) * a) >> 8);
        return static_cast<uint32_t>(std::min(255, (c * eff) >> 8));
    };
    return (px & 0xff000000u) | channel((px >> 16) & 255, light.r) << 16 |
           channel((px >> 8) & 255, light.g) << 8 | channel(px & 255, light.b);
}

// A view of random pixels (alpha 0 and 255 among them) under two coloured lights, one a spot.
// A `mostlyOpaque` view is opaque but for one translucent pixel in about thirty, as a drawn world
// is, so that runs of opaque pixels and runs with a translucent one among them both occur.
struct LitView {
    int width, height;
    std::vector<uint32_t> pixels;
    LightMap map;

    LitView(int w, int h, engine::Color ambient, bool mostlyOpaque = false)
        : width(w), height(h), pixels(w * h) {
        uint32_t seed = 12345;
        for (auto& px : pixels) {
            seed = seed * 1664525u + 1013904223u;
            px = seed;
            if ((seed >> 8) % 5 == 0) px |= 0xff000000u;
            if ((seed >> 8) % 7 == 0) px &= 0x00ffffffu;
            if (mostlyOpaque && (seed >> 8) % 29) px |= 0xff000000u;
        }
        frame = Ambient(ambient);
        frame.orthographicSize = 5;
        engine::LightShape point;
        point.x = -1.5f;
        point.radius = 2;
        engine::LightShape spot = point;
        spot.x = 2;
        spot.y = 1;
        spot.dirX = 0;
        spot.dirY = -1;
        spot.cosInner = 0.9f;
        spot.cosOuter = 0.6f;
        frame.lights.push_back({point, {2.5f, 0.6f, 0.1f, 1}});
        frame.lights.push_back({spot, {0.2f, 0.9f, 3, 1}});
        map.Build(frame, w, h);
    }
    // The next frame, with the lights moved `d` units right and up under the ambient light `a`.
    void Move(float d, engine::Color a) {
        for (auto& light : frame.lights) light.shape.x += d, light.shape.y += d;
        frame.ambient = a;
        map.Build(frame, width, height);
    }
    engine::FrameDrawList frame;
};

struct PathCase {
    int width, height;  // 4-pixel cells above 720 rows, 2-pixel ones below
    engine::Color ambient;
    bool avx2;
    bool mostlyOpaque = false;
};

// Every row: the 256-bit, 128-bit and single-pixel loops, the spans lights reach and those they
// do not (skipped when the ambient light leaves colours as they are), in place and into another
// row, all as the per-pixel arithmetic has it.
TEST(LightMapTest, EveryPathMatchesThePerPixelArithmetic) {
    const engine::Color one{1, 1, 1, 1}, dim{0.4f, 0.3f, 0.5f, 1};
    // The last rows are mostly opaque: opaque runs take a shorter road on the 256-bit path.
    const PathCase cases[] = {
        {203, 97, dim, true},        {203, 97, dim, false},       {203, 97, one, true},
        {203, 97, one, false},       {237, 727, dim, true},       {237, 727, one, true},
        {237, 727, one, false},      {237, 727, dim, false},      {203, 97, dim, true, true},
        {237, 727, dim, true, true}, {237, 727, one, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " ambient " << c.ambient.r
                                        << (c.avx2 ? " avx2" : " sse2"));
        AllowWideLoops(c.avx2);
        LitView view(c.width, c.height, c.ambient, c.mostlyOpaque);
        std::vector<uint32_t> inPlace = view.pixels, copied(view.pixels.size(), 0xdeadbeefu);
        view.map.Apply(inPlace.data(), c.width * 4, c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            view.map.ApplyRow(view.pixels.data() + y * c.width, copied.data() + y * c.width, y,
                              c.width);
        int lit = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const size_t i = static_cast<size_t>(y) * c.width + x;
                const engine::Color light = view.map.At(x, y);
                lit += light.r > 1.5f;
                const uint32_t want = Expected(view.pixels[i], light);
                ASSERT_EQ(inPlace[i], want)
                    << std::hex << view.pixels[i] << std::dec << " at " << x << "," << y;
                ASSERT_EQ(copied[i], want) << x << "," << y;
            }
        EXPECT_GT(lit, 100);  // the lights did reach the view
    }
    AllowWideLoops(true);
}

// The map itself comes out the same to the bit on the 256-bit and the 128-bit paths, and after
// the lights move it is the map of where they are now (cells lit last frame and no longer go
// back to the ambient light, the new one where it changed).
TEST(LightMapTest, TheLightIsTheSameOnEveryPath) {
    const engine::Color same{0.4f, 0.3f, 0.5f, 1}, brighter{0.7f, 0.6f, 0.5f, 1};
    for (auto [w, h, next] : {std::tuple{203, 97, same}, {237, 727, same}, {203, 97, brighter}}) {
        AllowWideLoops(true);
        LitView wide(w, h, {0.4f, 0.3f, 0.5f, 1});
        AllowWideLoops(false);
        LitView narrow(w, h, {0.4f, 0.3f, 0.5f, 1});
        AllowWideLoops(true);
        wide.Move(0.7f, next);
        AllowWideLoops(false);
        narrow.Move(0.7f, next);
        LightMap fresh;  // the moved lights on a map that never saw them elsewhere
        fresh.Build(wide.frame, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const engine::Color a = wide.map.At(x, y), b = narrow.map.At(x, y),
                                    c = fresh.At(x, y);
                ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << x << "," << y;
                ASSERT_TRUE(a.r == c.r && a.g == c.g && a.b == c.b) << x << "," << y;
            }
    }
    AllowWideLoops(true);
}

}  // namespace
