// Frame cost of drawing at 1280x720 on the headless host's software renderer: a busy scene (200
// sprites, 10 moving lights, 20 labels holding 400 CJK characters) beside a bare clear and present,
// in the same run. p50/p99 frame times are reported as counters; bare_ratio is busy p99 over bare
// p99. Run with --startup-probe for process start to first frame and peak memory (a child
// process is timed from spawn to its first frame).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Light2D.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/UILabel.h"
#include "platform/headless/OffscreenHost.h"
#include "platform/sdl/AffineBlit.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlTextureCache.h"
#include "platform/sdl/SoftBlit.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

const char* const kLines[] = {
    "天岩戸の前で踊ろう太陽の女神が隠れた夜", "在天岩戶前跳舞吧太陽女神躲起來的夜晚",
    "光が戻るまで歌い続けよう皆で手を叩いて", "神樂的鼓聲響起眾神在洞窟前熱鬧歡笑"};

// Moves the lights a little each frame so the light map is rebuilt every frame, as on stage.
class Sway : public engine::Component {
protected:
    void Update() override {
        phase_ += 0.05f;
        GetTransform().SetLocalRotationZ(180 + 30 * std::sin(phase_));
    }

private:
    float phase_ = 0;
};

void BuildBusyScene() {
    auto& cam = engine::SceneObject::Create("Main Camera").AddComponent<engine::Camera>();
    cam.SetBackgroundColor({0.05f, 0.05f, 0.1f, 1});
    auto& floor = engine::SceneObject::Create("Floor");
    floor.transform.SetLocalScale({28, 16, 1});
    floor.AddComponent<engine::SpriteRenderer>(engine::Sprite::FromFile("test/white.png"))
        .SetSortingLayerName("Background");
    const char* files[] = {"test/white.png", "test/disc.svg", "test/halves.png", "test/panel.png"};
    for (int i = 0; i < 199; ++i) {
        auto& o = engine::SceneObject::Create("Sprite");
        o.transform.SetPosition({-8.5f + (i % 20) * 0.9f, -4.5f + (i / 20) * 1.0f, 0});
        float scale = 0.8f + 0.1f * (i % 5);
        o.transform.SetLocalScale({scale, scale, 1});
        if (i % 20 == 7) o.transform.SetLocalRotationZ(15.0f * (i % 3 + 1));
        auto& s = o.AddComponent<engine::SpriteRenderer>(engine::Sprite::FromFile(files[i % 4]));
        s.SetColor({1, 0.6f + 0.02f * (i % 20), 0.8f, 0.9f});
        s.SetSortingOrder(i % 7);
        if (i % 4 == 3) {
            auto sprite = s.GetSprite();
            sprite.border = {16, 16, 16, 16};
            s.SetSprite(sprite);
            s.SetDrawMode(engine::SpriteDrawMode::Sliced);
            s.SetSlicedSize({1.2f, 0.7f});
        }
    }
    engine::SceneObject::Create("Global")
        .AddComponent<engine::Light2D>(engine::LightType::Global)
        .SetIntensity(0.3f);
    for (int i = 0; i < 10; ++i) {
        auto& o = engine::SceneObject::Create("Light");
        o.transform.SetPosition({-8 + i * 1.8f, 4.5f, 0});
        auto& l = o.AddComponent<engine::Light2D>(i % 3 == 0 ? engine::LightType::Point
                                                             : engine::LightType::Spot);
        l.SetColor({1, 0.3f + 0.07f * i, 1 - 0.08f * i, 1});
        l.SetRadius(i % 3 == 0 ? 2.5f : 6);
        l.SetInnerRadius(1);
        l.SetInnerAngle(20);
        l.SetOuterAngle(40);
        o.AddComponent<Sway>();
    }
    auto& canvas = engine::SceneObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    for (int i = 0; i < 20; ++i) {
        auto& o = engine::SceneObject::Create("Label", &canvas);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.sizeDelta = {900, 50};
        rt.SetAnchoredPosition({i < 10 ? -470.0f : 470.0f, 500.0f - (i % 10) * 105});
        auto& label = o.AddComponent<engine::UILabel>(kLines[i % 4]);
        label.SetFontSize(40);
    }
}

// Draws nothing: the floor of a frame's cost (clear and present).
class BareBackend : public engine::RenderBackend {
public:
    explicit BareBackend(platform::sdl::SdlRenderer& r) : renderer_(r) {}
    void Render(const engine::FrameDrawList&) override { renderer_.RenderBare(); }

private:
    platform::sdl::SdlRenderer& renderer_;
};

double gBareP99 = 0;

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

void Report(benchmark::State& state, const std::vector<double>& ms) {
    state.counters["p50_ms"] = Percentile(ms, 0.50);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
}

// Warms the caches (as after the first second of play), then times one frame per iteration and
// reports the p50 and p99 frame times; returns every frame's milliseconds.
std::vector<double> TimeFrames(benchmark::State& state, platform::headless::OffscreenHost& runner) {
    for (int i = 0; i < 30; ++i) runner.StepFrame();
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        runner.StepFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    Report(state, ms);
    return ms;
}

void BM_BareFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    platform::headless::OffscreenHost runner(platform::HostOptions::Headless());
    BareBackend bare(runner.Renderer());
    engine::RenderSystem::Install(&bare);
    std::vector<double> ms = TimeFrames(state, runner);
    gBareP99 = Percentile(ms, 0.99);
    engine::RenderSystem::Uninstall();
}
BENCHMARK(BM_BareFrame)->Iterations(2000);

void BM_BusyFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    platform::headless::OffscreenHost runner(platform::HostOptions::Headless());
    BuildBusyScene();
    std::vector<double> ms = TimeFrames(state, runner);
    if (gBareP99 > 0) state.counters["bare_ratio"] = Percentile(ms, 0.99) / gBareP99;
    state.counters["texture_builds"] =
        static_cast<double>(runner.Renderer().Textures().BuildCount());
}
BENCHMARK(BM_BusyFrame)->Iterations(2000);

// 200 tinted sprites, all turned (and turning) or none: the affine blit's cost beside the 1:1
// copy. turned_ratio is the turned p99 over the unturned p99 of the same run.
class Spin : public engine::Component {
protected:
    void Update() override {
        GetTransform().SetLocalRotationZ(GetTransform().LocalRotationZ() + 1.7f);
    }
};

double gUnturnedP99 = 0;

void BM_SpritesFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    platform::headless::OffscreenHost runner(platform::HostOptions::Headless());
    engine::SceneObject::Create("Main Camera").AddComponent<engine::Camera>();
    const bool turned = state.range(0) != 0;
    const char* files[] = {"test/white.png", "test/disc.svg", "test/halves.png"};
    for (int i = 0; i < 200; ++i) {
        auto& o = engine::SceneObject::Create("Sprite");
        o.transform.SetPosition({-8.5f + (i % 20) * 0.9f, -4.5f + (i / 20) * 1.0f, 0});
        float scale = 0.8f + 0.1f * (i % 5);
        o.transform.SetLocalScale({scale, scale, 1});
        if (turned) {
            o.transform.SetLocalRotationZ(7.0f * i);
            o.AddComponent<Spin>();
        }
        auto& s = o.AddComponent<engine::SpriteRenderer>(engine::Sprite::FromFile(files[i % 3]));
        s.SetColor({1, 0.6f + 0.02f * (i % 20), 0.8f, 0.9f});
    }
    std::vector<double> ms = TimeFrames(state, runner);
    if (!turned) gUnturnedP99 = Percentile(ms, 0.99);
    if (turned && gUnturnedP99 > 0)
        state.counters["turned_ratio"] = Percentile(ms, 0.99) / gUnturnedP99;
}
BENCHMARK(BM_SpritesFrame)->Arg(0)->Arg(1)->Iterations(2000);

// The blits alone, without a frame around them: a 192x192 flat-shaded disc (rings of three
// colours, a soft edge, transparent corners) drawn 24 times across a 1280x720 view, copied 1:1,
// stretched as a squashing figure is (x 1.08, y 0.9), turned 30 degrees, or an opaque panel
// stretched. Items are the view pixels the pictures cover.
enum BlitKind { kCopy, kStretched, kTurned, kOpaqueStretched };

std::vector<uint32_t> DiscPixels(int size, bool opaque) {
    std::vector<uint32_t> px(static_cast<size_t>(size) * size);
    const uint32_t rings[3] = {0xe8b04a, 0x3a6ea5, 0xf4efe0};
    const float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = std::hypot(x + 0.5f - c, y + 0.5f - c);
            float a = opaque ? 1 : std::clamp(c - 1 - r, 0.0f, 1.0f);
            uint32_t colour = rings[static_cast<int>(r / (c / 3)) % 3];
            px[static_cast<size_t>(y) * size + x] =
                static_cast<uint32_t>(std::lround(a * 255)) << 24 | colour;
        }
    return px;
}

void BM_Blit(benchmark::State& state) {
    using namespace platform::sdl;
    constexpr int kViewW = 1280, kViewH = 720, kSize = 192, kCount = 24;
    const auto kind = static_cast<BlitKind>(state.range(0));
    const std::vector<uint32_t> pixels = DiscPixels(kSize, kind == kOpaqueStretched);
    const AffineSource source = AffineSource::From(pixels.data(), kSize * 4, kSize, kSize);
    std::vector<uint32_t> view(static_cast<size_t>(kViewW) * kViewH, 0xff101020u);
    const BlitTint tint{255, 220, 230, kind == kOpaqueStretched ? uint8_t{255} : uint8_t{230}};
    const float turn = 30 * 3.14159265f / 180, sx = kind == kTurned ? 1 : 1.08f,
                sy = kind == kTurned ? 1 : 0.9f;
    AffinePlacement placement;
    placement.uAxisX = kind == kTurned ? std::cos(turn) : sx;
    placement.uAxisY = kind == kTurned ? -std::sin(turn) : 0;
    placement.vAxisX = kind == kTurned ? std::sin(turn) : 0;
    placement.vAxisY = kind == kTurned ? std::cos(turn) : sy;
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            const int x = 20 + (i % 6) * 205, y = 20 + (i / 6) * 160;
            if (kind == kCopy) {
                SoftBlit(pixels.data(), kSize * 4, view.data() + y * kViewW + x, kViewW * 4, kSize,
                         std::min(kSize, kViewH - y), tint, false);
                continue;
            }
            placement.originX = x + 0.37f + (kind == kTurned ? 40 : 0);
            placement.originY = y + 0.61f;
            AffineBlit(source, placement, view.data(), kViewW * 4, {0, 0, kViewW, kViewH}, tint);
        }
        benchmark::ClobberMemory();
    }
    const double covered = static_cast<double>(kCount) * kSize * kSize * sx * sy;
    state.SetItemsProcessed(
        static_cast<int64_t>(covered * static_cast<double>(state.iterations())));
}
BENCHMARK(BM_Blit)
    ->Arg(kCopy)
    ->Arg(kStretched)
    ->Arg(kTurned)
    ->Arg(kOpaqueStretched)
    ->ArgNames({"copy_stretched_turned_opaque"});

// The parts of animated figures: 150 small discs (36x36) turned at as many angles across the
// view, where the cost of starting each row and finishing its last pixels weighs most. Items are
// covered view pixels.
void BM_BlitSmallTurnedParts(benchmark::State& state) {
    using namespace platform::sdl;
    constexpr int kViewW = 1280, kViewH = 720, kSize = 36, kCount = 150;
    const std::vector<uint32_t> pixels = DiscPixels(kSize, false);
    const AffineSource source = AffineSource::From(pixels.data(), kSize * 4, kSize, kSize);
    std::vector<uint32_t> view(static_cast<size_t>(kViewW) * kViewH, 0xff101020u);
    std::vector<AffinePlacement> placements;
    for (int i = 0; i < kCount; ++i) {
        const float a = 0.37f + i * 0.61f;
        placements.push_back({40.3f + (i % 15) * 80, 40.7f + (i / 15) * 68, std::cos(a),
                              -std::sin(a), std::sin(a), std::cos(a)});
    }
    for (auto _ : state) {
        for (const AffinePlacement& p : placements)
            AffineBlit(source, p, view.data(), kViewW * 4, {0, 0, kViewW, kViewH},
                       {255, 220, 230, 255});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(static_cast<double>(kCount) * kSize * kSize *
                                                 static_cast<double>(state.iterations())));
}
BENCHMARK(BM_BlitSmallTurnedParts);

// The stage's disco light as a 1920x1080 frame draws it: its picture rasterised at 498x498 (eight
// flat translucent wedges round a soft hub, most of its box empty) through the texture cache.
const std::string kDiscoLight = "cast/disco_light.svg";
constexpr int kDiscoSize = 498;

platform::sdl::TextureRequest DiscoLightRequest() {
    platform::sdl::TextureRequest r;
    r.path = &kDiscoLight;
    r.width = r.height = kDiscoSize;
    return r;
}

// The disco light turning a little further each time over a 1920x1080 view. Items are the
// picture's box pixels.
void BM_BlitDiscoLight(benchmark::State& state) {
    using namespace platform::sdl;
    constexpr int kViewW = 1920, kViewH = 1080;
    SdlTextureCache cache(LUMIVALE_ASSET_DIR);
    const SdlTextureCache::Entry entry = cache.Get(DiscoLightRequest());
    const AffineSource* found = cache.AffineOf(entry);
    if (!found) return state.SkipWithError("no disco light picture");
    const AffineSource source = *found;
    std::vector<uint32_t> view(static_cast<size_t>(kViewW) * kViewH, 0xff101020u);
    float turn = 0;
    for (auto _ : state) {
        turn += 0.037f;
        const float c = std::cos(turn), s = std::sin(turn), half = kDiscoSize / 2.0f;
        const AffinePlacement p{700.3f - half * (c + s), 500.6f - half * (c - s), c, -s, s, c};
        AffineBlit(source, p, view.data(), kViewW * 4, {0, 0, kViewW, kViewH},
                   {255, 255, 255, 255});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(static_cast<double>(kDiscoSize) * kDiscoSize *
                                                 static_cast<double>(state.iterations())));
}
BENCHMARK(BM_BlitDiscoLight);

// The crowd along the stage's bottom edge as a 1920x1080 frame draws it: its 1920x300 raster
// (figures of flat colours with outlines over an empty sky) copied 1:1, or stretched on the beat
// as it bobs, x 1 + 0.08 b and y 1 - 0.1 b with b stepping through a beat, kept standing on the
// bottom edge and centred, so its sides run past the view. stretch_ratio: the stretched pass's
// time over the 1:1 pass's of the same run. Items are the raster's pixels.
const std::string kCrowd = "stage/crowd.svg";
constexpr int kCrowdW = 1920, kCrowdH = 300;
double gCrowdCopyNs = 0;

platform::sdl::TextureRequest CrowdRequest() {
    platform::sdl::TextureRequest r;
    r.path = &kCrowd;
    r.width = kCrowdW;
    r.height = kCrowdH;
    return r;
}

void BM_BlitCrowd(benchmark::State& state) {
    using namespace platform::sdl;
    constexpr int kViewW = 1920, kViewH = 1080;
    const bool stretched = state.range(0) != 0;
    SdlTextureCache cache(LUMIVALE_ASSET_DIR);
    const SdlTextureCache::Entry entry = cache.Get(CrowdRequest());
    const AffineSource* found = cache.AffineOf(entry);
    if (!found || !entry.surface) return state.SkipWithError("no crowd picture");
    const AffineSource source = *found;
    std::vector<uint32_t> view(static_cast<size_t>(kViewW) * kViewH, 0xff101020u);
    const BlitTint tint{255, 255, 255, 255};
    int step = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        if (!stretched) {
            SoftBlit(static_cast<const uint32_t*>(entry.surface->pixels), entry.surface->pitch,
                     view.data() + (kViewH - kCrowdH) * kViewW, kViewW * 4, kCrowdW, kCrowdH, tint,
                     entry.opaque);
        } else {
            const float beat = 0.25f * static_cast<float>(step % 4 + 1);
            const float sx = 1 + 0.08f * beat, sy = 1 - 0.1f * beat;
            const AffinePlacement p{
                (kViewW - kCrowdW * sx) / 2, kViewH - kCrowdH * sy, sx, 0, 0, sy};
            AffineBlit(source, p, view.data(), kViewW * 4, {0, 0, kViewW, kViewH}, tint);
            ++step;
        }
        benchmark::ClobberMemory();
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    if (!stretched) gCrowdCopyNs = ns;
    if (stretched && gCrowdCopyNs > 0) state.counters["stretch_ratio"] = ns / gCrowdCopyNs;
    state.SetItemsProcessed(static_cast<int64_t>(static_cast<double>(kCrowdW) * kCrowdH *
                                                 static_cast<double>(state.iterations())));
}
BENCHMARK(BM_BlitCrowd)->Arg(0)->Arg(1)->ArgNames({"stretched"});

// Preparing the crowd's 1920x300 raster for the affine blit (premultiplied copy, visible box and
// the maps of flat windows), as its first stretched draw does once.
void BM_CrowdAffineSource(benchmark::State& state) {
    using namespace platform::sdl;
    SdlTextureCache cache(LUMIVALE_ASSET_DIR);
    const SdlTextureCache::Entry entry = cache.Get(CrowdRequest());
    if (!entry.surface) return state.SkipWithError("no crowd picture");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            AffineSource::From(static_cast<const uint32_t*>(entry.surface->pixels),
                               entry.surface->pitch, entry.surface->w, entry.surface->h));
}
BENCHMARK(BM_CrowdAffineSource);

// What the disco light's first turned draw costs before it draws: its raster alone, or the
// raster and its copy prepared for the affine blit.
void BM_DiscoLightFirstRaster(benchmark::State& state) {
    using namespace platform::sdl;
    const bool affine = state.range(0) != 0;
    SdlTextureCache cache(LUMIVALE_ASSET_DIR);
    for (auto _ : state) {
        cache.Clear();
        const SdlTextureCache::Entry entry = cache.Get(DiscoLightRequest());
        if (affine) benchmark::DoNotOptimize(cache.AffineOf(entry));
        benchmark::DoNotOptimize(entry.surface);
    }
}
BENCHMARK(BM_DiscoLightFirstRaster)->Arg(0)->Arg(1)->ArgNames({"affine"});

// The sprites of BM_SpritesFrame without the frame around them: 200 flat pictures of 18 to 55
// pixels (a square, a disc, two halves), tinted see-through, each drawn once a pass across a
// 1280x720 view, 1:1 or turned, at as many angles: what each call and each row costs weighs as
// much as the pixels. turned_ratio: the turned pass's time over the 1:1 pass's of the same run.
// Items are the pictures' pixels.
std::vector<uint32_t> FlatPicture(int size, int shape) {
    std::vector<uint32_t> px(static_cast<size_t>(size) * size, 0xffffffffu);
    const float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint32_t& p = px[static_cast<size_t>(y) * size + x];
            if (shape == 1) p = std::hypot(x + 0.5f - c, y + 0.5f - c) < c - 0.5f ? 0xffe040c0u : 0;
            if (shape == 2) p = x < size / 2 ? 0xff3060d0u : 0xfff0d020u;
        }
    return px;
}

double gTinyUnturnedNs = 0;

void BM_BlitTinySprites(benchmark::State& state) {
    using namespace platform::sdl;
    constexpr int kViewW = 1280, kViewH = 720, kCount = 200;
    const bool turned = state.range(0) != 0;
    struct Sprite {
        std::vector<uint32_t> pixels;
        AffineSource source;
        int size;
        AffinePlacement placement;
    };
    std::vector<Sprite> sprites;
    double covered = 0;
    for (int i = 0; i < kCount; ++i) {
        const int size = 18 + (i * 37) % 38;
        Sprite s{FlatPicture(size, i % 3), {}, size, {}};
        s.source = AffineSource::From(s.pixels.data(), size * 4, size, size);
        const float a = 0.37f + i * 0.61f, x = 20.3f + (i % 20) * 62, y = 10.7f + (i / 20) * 70;
        s.placement = {x, y, std::cos(a), -std::sin(a), std::sin(a), std::cos(a)};
        covered += static_cast<double>(size) * size;
        sprites.push_back(std::move(s));
    }
    std::vector<uint32_t> view(static_cast<size_t>(kViewW) * kViewH, 0xff101020u);
    const BlitTint tint{255, 220, 230, 230};
    const auto start = Clock::now();
    for (auto _ : state) {
        for (const Sprite& s : sprites) {
            if (turned) {
                AffineBlit(s.source, s.placement, view.data(), kViewW * 4, {0, 0, kViewW, kViewH},
                           tint);
                continue;
            }
            const int x = static_cast<int>(s.placement.originX),
                      y = static_cast<int>(s.placement.originY);
            SoftBlit(s.pixels.data(), s.size * 4, view.data() + y * kViewW + x, kViewW * 4, s.size,
                     s.size, tint, false);
        }
        benchmark::ClobberMemory();
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    if (!turned) gTinyUnturnedNs = ns;
    if (turned && gTinyUnturnedNs > 0) state.counters["turned_ratio"] = ns / gTinyUnturnedNs;
    state.SetItemsProcessed(
        static_cast<int64_t>(covered * static_cast<double>(state.iterations())));
}
BENCHMARK(BM_BlitTinySprites)->Arg(0)->Arg(1)->ArgNames({"turned"});

// Child side of the probe: first busy frame, then a few hundred more, then peak memory.
int RunProbeChild(int fd) {
    engine::Log::SetEcho(false);
    {
        platform::headless::OffscreenHost runner(platform::HostOptions::Headless());
        BuildBusyScene();
        runner.StepFrame();
        (void)!write(fd, "F", 1);
        for (int i = 0; i < 600; ++i) runner.StepFrame();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::string kb = std::to_string(usage.ru_maxrss);
    (void)!write(fd, kb.data(), kb.size());
    close(fd);
    return 0;
}

int RunProbe(const char* self) {
    int pipefd[2];
    if (pipe(pipefd) != 0) return 1;
    std::string fdArg = std::to_string(pipefd[1]);
    char* args[] = {const_cast<char*>(self), const_cast<char*>("--probe-child"), fdArg.data(),
                    nullptr};
    auto t0 = Clock::now();
    pid_t pid;
    if (posix_spawn(&pid, self, nullptr, nullptr, args, environ) != 0) return 1;
    close(pipefd[1]);
    char first = 0;
    (void)!read(pipefd[0], &first, 1);
    double firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::string rest;
    char buf[64];
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0) rest.append(buf, static_cast<size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
    std::printf("process start to first busy frame: %.1f ms\n", firstFrameMs);
    std::printf("peak memory (busy scene, 600 frames): %.1f MB\n",
                std::atof(rest.c_str()) / 1024.0);
    return first == 'F' ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--probe-child") == 0)
        return RunProbeChild(std::atoi(argv[2]));
    if (argc >= 2 && std::strcmp(argv[1], "--startup-probe") == 0) return RunProbe(argv[0]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
