#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DrawList.h"
#include "platform/sdl/LightMap.h"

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

}  // namespace
