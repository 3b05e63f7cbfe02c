// The full-frame passes over the world's pixels on their own: building the light map (for eight
// stage lights and for the cast stage's under disco light) and lighting a 1280x720 or
// 1920x1080 world (an ambient light below 1 and the eight stage lights), and doubling a 1920x1080
// world into a 3840x2160 view, lit on the way or lit first in a pass of its own (and not lit, the
// floor). Each with the 256-bit loops and, beside it in the same run, with the 128-bit ones only; a
// plain copy of the view's pixels as the memory's pace, the 3840x2160 view filled with
// streaming stores and nothing read as the doubling's, and the lit doubling of a band into a view
// that stays in the caches, its own work apart from the memory's. Run pinned to one core: taskset
// -c 7 bench/bench_light_passes
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/DrawList.h"
#include "platform/sdl/LightMap.h"
#include "platform/sdl/WideLoops.h"
#include "platform/sdl/WorldStretch.h"
#include "platform/sdl/WorldUpscale.h"

namespace {
using platform::sdl::AllowWideLoops;
using platform::sdl::LightMap;

// Opaque stage pixels with a band of background (alpha 0) at the top, as a drawn world has.
std::vector<uint32_t> World(int width, int height) {
    std::vector<uint32_t> px(static_cast<size_t>(width) * height);
    uint32_t seed = 7;
    for (size_t i = 0; i < px.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        px[i] = i < px.size() / 10 ? seed & 0x00ffffffu : seed | 0xff000000u;
    }
    return px;
}

engine::FrameDrawList StageLights() {
    engine::FrameDrawList f;
    f.lit = true;
    f.ambient = {0.4f, 0.4f, 0.4f, 1};
    f.orthographicSize = 5;
    for (int i = 0; i < 8; ++i) {
        engine::LightShape s;
        s.x = -7 + 2 * i;
        s.y = i % 2 ? 3 : -2;
        s.radius = 5;
        s.innerRadius = 1;
        s.dirX = 0;
        s.dirY = -1;
        s.cosInner = 0.8f;
        s.cosOuter = 0.5f;
        f.lights.push_back({s, {0.8f, 0.5f, 0.9f, 1}});
    }
    return f;
}

// The cast stage's lights under disco light: the ordinary lights are out and three narrow beams
// from the mirror ball sweep the stage, long and thin, each in its own colour.
engine::FrameDrawList CastStageLights() {
    engine::FrameDrawList f;
    f.lit = true;
    f.ambient = {0.55f, 0.4125f, 0.55f, 1};
    f.orthographicSize = 5;
    const engine::Color colours[] = {
        {0.25f, 0.8f, 1, 1}, {1, 0.9f, 0.25f, 1}, {1, 0.25f, 0.75f, 1}};
    for (const engine::Color& c : colours) {
        engine::LightShape s;
        s.x = 1.6f;
        s.y = 3.6f;
        s.radius = 11;
        s.cosInner = 0.99863f;
        s.cosOuter = 0.992546f;
        f.lights.push_back({s, c});
    }
    return f;
}

// Worlds of 1280x720 and 1920x1080, with the 256-bit loops and without.
void BothSizesBothPaths(benchmark::internal::Benchmark* b) {
    b->ArgNames({"height", "avx2"});
    for (int height : {720, 1080})
        for (int avx2 : {1, 0}) b->Args({height, avx2});
    b->Unit(benchmark::kMicrosecond);
}

// Building the map each frame, the lights moving as they sweep.
void BM_LightBuild(benchmark::State& state) {
    const int height = static_cast<int>(state.range(0)), width = height * 16 / 9;
    AllowWideLoops(state.range(1) != 0);
    engine::FrameDrawList f = StageLights();
    LightMap map;
    int frame = 0;
    for (auto _ : state) {
        for (auto& light : f.lights) light.shape.x += ++frame % 60 < 30 ? 0.05f : -0.05f;
        map.Build(f, width, height);
        benchmark::ClobberMemory();
    }
    AllowWideLoops(true);
}
BENCHMARK(BM_LightBuild)->Apply(BothSizesBothPaths);

// The cast stage's lights, the beams turning as the mirror ball does; only beams pointing down
// into the stage are lit, so they sweep 60 degrees apart through the lower half. Between two
// builds the view's pixels are written, as the frame's drawing does.
void BM_LightBuildCastStage(benchmark::State& state) {
    const int height = static_cast<int>(state.range(0)), width = height * 16 / 9;
    AllowWideLoops(state.range(1) != 0);
    engine::FrameDrawList f = CastStageLights();
    LightMap map;
    std::vector<uint32_t> drawn = World(width, height);
    int frame = 0;
    for (auto _ : state) {
        // The frame's drawing runs between two builds and takes the caches for the view's pixels.
        state.PauseTiming();
        std::fill(drawn.begin(), drawn.end(), static_cast<uint32_t>(frame));
        benchmark::ClobberMemory();
        state.ResumeTiming();
        const float sweep = 0.35f * std::sin(0.05f * static_cast<float>(++frame));
        for (size_t i = 0; i < f.lights.size(); ++i) {
            const float a = 4.08f + 1.05f * static_cast<float>(i) + sweep;
            f.lights[i].shape.dirX = std::cos(a);
            f.lights[i].shape.dirY = std::sin(a);
        }
        map.Build(f, width, height);
        benchmark::ClobberMemory();
    }
    AllowWideLoops(true);
}
BENCHMARK(BM_LightBuildCastStage)->Apply(BothSizesBothPaths);

void BM_LightApply(benchmark::State& state) {
    const int height = static_cast<int>(state.range(0)), width = height * 16 / 9;
    AllowWideLoops(state.range(1) != 0);
    std::vector<uint32_t> px = World(width, height);
    LightMap map;
    map.Build(StageLights(), width, height);
    for (auto _ : state) {
        map.Apply(px.data(), width * 4, width, height);
        benchmark::DoNotOptimize(px.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(px.size()) * 4);
    AllowWideLoops(true);
}
BENCHMARK(BM_LightApply)->Apply(BothSizesBothPaths);

// What lighting the view would cost at memory speed: a plain copy of the same pixels (read and
// written once, as lighting them in place does), beside BM_LightApply's bytes per second.
void BM_CopyView(benchmark::State& state) {
    const int height = static_cast<int>(state.range(0)), width = height * 16 / 9;
    std::vector<uint32_t> px = World(width, height), out(px.size());
    for (auto _ : state) {
        std::memcpy(out.data(), px.data(), px.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(px.size()) * 4);
}
BENCHMARK(BM_CopyView)->ArgName("height")->Arg(720)->Arg(1080)->Unit(benchmark::kMicrosecond);

// range(0): 1 lit on the way up, 0 lit first in its own pass, 2 not lit at all (the floor);
// range(1): 256-bit loops.
void BM_LitUpscale4k(benchmark::State& state) {
    const int width = 1920, height = 1080;
    const bool onTheWay = state.range(0) == 1, unlit = state.range(0) == 2;
    AllowWideLoops(state.range(1) != 0);
    std::vector<uint32_t> world = World(width, height), view(4 * world.size());
    LightMap map;
    map.Build(StageLights(), width, height);
    for (auto _ : state) {
        if (!onTheWay && !unlit) map.Apply(world.data(), width * 4, width, height);
        platform::sdl::UpscaleDouble(world.data(), width * 4, width, height, view.data(),
                                     2 * width * 4, onTheWay ? &map : nullptr);
        benchmark::DoNotOptimize(view.data());
    }
    AllowWideLoops(true);
}
BENCHMARK(BM_LitUpscale4k)
    ->ArgNames({"on_the_way", "avx2"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMicrosecond);

// The doubling's own work apart from the memory's pace: a 1024x24 band of the world (its cells
// four rows high, as at 1080 rows) lit on the way into a view that stays in the caches (its rows
// a pixel apart from the vectors' steps, so it is written with plain stores).
void BM_LitDoubleInCache(benchmark::State& state) {
    const int width = 1024, height = 24, pitch = 2 * width + 4;
    std::vector<uint32_t> world = World(width, 1080), view(static_cast<size_t>(pitch) * 2 * height);
    for (size_t i = 0; i < world.size(); ++i) world[i] |= 0xff000000u;  // a band of the stage
    LightMap map;
    map.Build(StageLights(), width, 1080);
    const uint32_t* band = world.data() + static_cast<size_t>(width) * 600;
    for (auto _ : state) {
        platform::sdl::UpscaleDouble(band, width * 4, width, height, view.data(), pitch * 4, &map);
        benchmark::DoNotOptimize(view.data());
    }
}
BENCHMARK(BM_LitDoubleInCache)->Unit(benchmark::kMicrosecond);

// The floor of the doubling: the 3840x2160 view filled with streaming stores and nothing read,
// with opaque pixels as the doubling writes (range(0) = 0) or with zeros (1). This machine's memory
// takes a view of zeros in about half the time of any other, so only the pixels are the floor.
void BM_StreamFill4k(benchmark::State& state) {
    std::vector<uint32_t> view(3840 * 2160 + 4);
    auto* at = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(view.data()) + 15) & ~15);
    const bool zeros = state.range(0) != 0;
    uint32_t frame = 0;
    for (auto _ : state) {
        // A new colour each frame, as the view's pixels change from frame to frame.
        const uint32_t pixel = zeros ? 0u : 0xff000000u | (0x10305u * ++frame);
#if defined(__SSE2__)
        const __m128i v = _mm_set1_epi32(static_cast<int>(pixel));
        for (size_t i = 0; i < 3840 * 2160; i += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(at + i), v);
        _mm_sfence();
#else
        std::fill(at, at + 3840 * 2160, pixel);
#endif
        benchmark::DoNotOptimize(at);
    }
}
BENCHMARK(BM_StreamFill4k)->ArgName("zeros")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Any size but exactly double: the world scaled to the view in two steps (across into a ring of
// rows, then down). range(0): the world's height (1080 to a 2560x1440 view, x 4/3; 720 to a
// 3840x2160 view, x 3, a lowered render scale); range(1): 256-bit loops. Beside BM_StreamFill4k
// (the floor of writing a 3840x2160 view; a 2560x1440 view is 0.44 of it).
void BM_StretchWorld(benchmark::State& state) {
    const int height = static_cast<int>(state.range(0)), width = height * 16 / 9;
    const int viewWidth = height == 1080 ? 2560 : 3840, viewHeight = viewWidth * 9 / 16;
    AllowWideLoops(state.range(1) != 0);
    std::vector<uint32_t> world = World(width, height),
                          view(static_cast<size_t>(viewWidth) * viewHeight + 8);
    auto* at = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(view.data()) + 31) & ~31);
    for (auto _ : state) {
        platform::sdl::StretchWorld(world.data(), width * 4, width, height, at, viewWidth * 4,
                                    viewWidth, viewHeight);
        benchmark::DoNotOptimize(at);
    }
    AllowWideLoops(true);
}
BENCHMARK(BM_StretchWorld)
    ->ArgNames({"world_h", "avx2"})
    ->Args({1080, 1})
    ->Args({720, 1})
    ->Args({1080, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
