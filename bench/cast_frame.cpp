// Frame cost of a cast-like stage on the headless host, at 1280x720, 1920x1080 and 3840x2160:
// figures built of vector parts (a torso with head, arms and legs, 11 parts each) that turn and
// squash every frame, a backdrop, moving spot and point lights, 64 notes falling down four lanes
// and labels. Beside each, in the same run, the same frame's sprites drawn by SDL2's own software
// renderer (SDL_RenderCopyEx with blending and colour/alpha modulation) at the same view size:
// ratio_p99 is our p99 over its p99. Run pinned to one core: taskset -c 2 bench/bench_cast_frame
//
// Scenes: the stand-in figures, and the shipped clips played by the clip player. More: add a
// builder to Scenes() (a function that fills the active scene; the host is ready and the camera
// is not made yet), and every size and the reference run for it too.
// --shot SCENE FILE WIDTH [SECONDS] writes one frame to look at.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "DenseSong.h"
#include "engine/clip/ClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light2D.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/UILabel.h"
#include "engine/text/WorldLabel.h"
#include "game/cast/CastTestScene.h"
#include "platform/headless/OffscreenHost.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlTextureCache.h"
#include "platform/services/ClipFileLoader.h"
#include "rhythm/RhythmSettings.h"

namespace {
using Clock = std::chrono::steady_clock;
using engine::SceneObject;
using engine::Vector3;

// ---- The stand-in stage -------------------------------------------------------------------

// Swings a part about its pivot and, for torsos, squashes it on a 124 BPM beat.
class Swing : public engine::Component {
public:
    Swing(float amplitude, float phase, bool squash)
        : amplitude_(amplitude), phase_(phase), squash_(squash) {}

protected:
    void Update() override {
        const float t = static_cast<float>(engine::Time::Seconds());
        GetTransform().SetLocalRotationZ(amplitude_ * std::sin(t * 4.1f + phase_));
        if (squash_) {
            float beat = std::pow(std::fabs(std::sin(t * 3.14159f * 124 / 60)), 4.0f);
            GetTransform().SetLocalScale({1 + 0.08f * beat, 1 - 0.1f * beat, 1});
        }
    }

private:
    float amplitude_, phase_;
    bool squash_;
};

// Falls down its lane and wraps, as notes do.
class Fall : public engine::Component {
protected:
    void Update() override {
        Vector3 p = GetTransform().LocalPosition();
        p.y -= 6 * engine::Time::DeltaTime();
        if (p.y < -5.5f) p.y += 11;
        GetTransform().SetLocalPosition(p);
    }
};

// Sweeps a light left and right.
class Sweep : public engine::Component {
public:
    explicit Sweep(float phase) : phase_(phase) {}

protected:
    void Update() override {
        const float t = static_cast<float>(engine::Time::Seconds());
        GetTransform().SetLocalRotationZ(180 + 35 * std::sin(t * 1.3f + phase_));
    }

private:
    float phase_;
};

engine::SpriteRenderer& Part(SceneObject& o, const char* file, engine::Vector2 pivot, int order,
                             engine::Color tint = engine::Color::White()) {
    engine::Sprite sprite = engine::Sprite::FromFile(file);
    sprite.pivot = pivot;
    auto& s = o.AddComponent<engine::SpriteRenderer>(sprite);
    s.SetSortingOrder(order);
    s.SetColor(tint);
    return s;
}

// A figure of 11 parts: torso (squashing), head, two-part arms and legs, hands.
void Figure(Vector3 at, float scale, int index) {
    auto& root = SceneObject::Create("Figure");
    root.transform.SetPosition(at);
    root.transform.SetLocalScale({scale, scale, 1});
    const engine::Color tint{1, 0.85f + 0.03f * (index % 5), 0.9f, 1};
    auto& torso = SceneObject::Create("Torso", &root);
    Part(torso, "test/part-torso.svg", {0.5f, 0.2f}, 10, tint);
    torso.AddComponent<Swing>(6.0f, index * 0.7f, true);
    auto& head = SceneObject::Create("Head", &torso);
    head.transform.SetLocalPosition({0, 0.72f, 0});
    Part(head, "test/part-head.svg", {0.5f, 0.1f}, 12, tint);
    head.AddComponent<Swing>(12.0f, index + 1.0f, false);
    const float side[2] = {-1, 1};
    for (int i = 0; i < 2; ++i) {
        auto& upper = SceneObject::Create("UpperArm", &torso);
        upper.transform.SetLocalPosition({0.24f * side[i], 0.6f, 0});
        Part(upper, "test/part-limb.svg", {0.5f, 0.95f}, 9, tint);
        upper.AddComponent<Swing>(50.0f, index + i * 3.1f, false);
        auto& lower = SceneObject::Create("LowerArm", &upper);
        lower.transform.SetLocalPosition({0, -0.55f, 0});
        Part(lower, "test/part-limb.svg", {0.5f, 0.95f}, 9, tint);
        lower.AddComponent<Swing>(40.0f, index + i * 1.7f, false);
        auto& hand = SceneObject::Create("Hand", &lower);
        hand.transform.SetLocalPosition({0, -0.58f, 0});
        hand.transform.SetLocalScale({0.35f, 0.35f, 1});
        Part(hand, "test/part-head.svg", {0.5f, 0.5f}, 9, tint);
        auto& thigh = SceneObject::Create("Thigh", &root);
        thigh.transform.SetLocalPosition({0.14f * side[i], 0.05f, 0});
        Part(thigh, "test/part-limb.svg", {0.5f, 0.95f}, 8, tint);
        thigh.AddComponent<Swing>(20.0f, index + i * 2.3f, false);
        auto& shin = SceneObject::Create("Shin", &thigh);
        shin.transform.SetLocalPosition({0, -0.58f, 0});
        Part(shin, "test/part-limb.svg", {0.5f, 0.95f}, 8, tint);
        shin.AddComponent<Swing>(15.0f, index + i * 0.9f, false);
    }
}

// The camera and a backdrop filling the view (a picture, or white.png tinted).
void CameraAndBackdrop(const char* picture, float pixelsPerUnit) {
    auto& cam = SceneObject::Create("Main Camera").AddComponent<engine::Camera>();
    cam.SetBackgroundColor({0.05f, 0.04f, 0.1f, 1});
    auto& backdrop = SceneObject::Create("Backdrop");
    engine::Sprite sprite = engine::Sprite::FromFile(picture, pixelsPerUnit);
    auto& s = backdrop.AddComponent<engine::SpriteRenderer>(sprite);
    s.SetSortingLayerName("Background");
    if (std::string(picture) == "test/white.png") {
        backdrop.transform.SetLocalScale({28, 16, 1});
        s.SetColor({0.35f, 0.25f, 0.3f, 1});
    }
}

// 64 notes falling down four lanes, six lights (a global one, sweeping spots and points), four
// world labels and a UI title: what the rhythm playfield and the disco lights add to a stage.
void NotesLightsAndLabels() {
    for (int lane = 0; lane < 4; ++lane)
        for (int n = 0; n < 16; ++n) {
            auto& note = SceneObject::Create("Note");
            note.transform.SetLocalPosition({-1.5f + lane * 1.0f, -5 + n * 0.68f, 0});
            note.transform.SetLocalScale({1.3f, 0.45f, 1});
            Part(note, "test/white.png", {0.5f, 0.5f}, 30,
                 {0.3f + 0.2f * lane, 0.9f, 1 - 0.2f * lane, 0.95f});
            note.AddComponent<Fall>();
        }
    SceneObject::Create("Global")
        .AddComponent<engine::Light2D>(engine::LightType::Global)
        .SetIntensity(0.45f);
    for (int i = 0; i < 5; ++i) {
        auto& o = SceneObject::Create("Light");
        o.transform.SetPosition({-7 + i * 3.5f, 4.8f, 0});
        auto& l = o.AddComponent<engine::Light2D>(i % 2 ? engine::LightType::Point
                                                        : engine::LightType::Spot);
        l.SetColor({1, 0.4f + 0.12f * i, 1 - 0.15f * i, 1});
        l.SetRadius(i % 2 ? 3 : 9);
        l.SetInnerRadius(1);
        l.SetInnerAngle(18);
        l.SetOuterAngle(34);
        o.AddComponent<Sweep>(i * 1.1f);
    }
    const char* texts[] = {"SCORE 0012345", "COMBO 42", "PERFECT", "天岩戸の前で"};
    for (int i = 0; i < 4; ++i) {
        auto& o = SceneObject::Create("Label");
        o.transform.SetPosition({i < 2 ? 5.5f : -5.5f, 4 - (i % 2) * 0.8f, 0});
        auto& label = o.AddComponent<engine::WorldLabel>(texts[i]);
        label.SetSize(4, 0.8f);
        label.SetFontSize(0.5f);
        label.SetSortingOrder(40);
    }
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& title = SceneObject::Create("Title", &canvas);
    auto& rt = title.AddComponent<engine::RectTransform>();
    rt.sizeDelta = {900, 60};
    rt.SetAnchoredPosition({0, -500});
    title.AddComponent<engine::UILabel>("Stage 1  太陽が戻る夜").SetFontSize(44);
}

// 20 stand-in figures (220 parts, all turning) on a plain backdrop.
void BuildCastLikeStage() {
    CameraAndBackdrop("test/white.png", 100);
    for (int i = 0; i < 20; ++i) {
        bool front = i < 6;
        Figure({-7.5f + (i % 10) * 1.65f + (front ? 0.8f : 0),
                front ? -2.6f : 0.4f - (i / 10) * 1.2f, 0},
               front ? 1.15f : 0.8f, i);
    }
    NotesLightsAndLabels();
}

// The shipped clips played by the clip player, twice each, on the stage backdrop.
void BuildShippedClipStage() {
    platform::ClipFileLoader::Install();
    CameraAndBackdrop("stage/backdrop.svg", 108);
    const char* clips[] = {"amaterasu",     "dancer1",       "dancer2",        "dancer3",
                           "dancer4",       "actor_scooter", "actor_elder",    "actor_rooster",
                           "actor_drummer", "actor_skater",  "actor_strongman"};
    int i = 0;
    for (int round = 0; round < 2; ++round)
        for (const char* name : clips) {
            auto& o = SceneObject::Create(name);
            o.transform.SetPosition({-7.5f + (i % 11) * 1.5f, round ? -2.8f : 0.2f, 0});
            auto& player = o.AddComponent<engine::ClipPlayer>();
            if (player.Load(name)) {
                auto names = player.SequenceNames();
                if (!names.empty()) player.Play(names[static_cast<size_t>(i) % names.size()]);
            }
            ++i;
        }
    NotesLightsAndLabels();
}

// The real stage as the cast-test scene shows it, with the dense benchmark song autoplayed over
// it: after its warm-up every actor and the mirror ball are in and the disco lights are on.
void BuildCastTest() {
    static const rhythm::SongItem song = benchsong::DenseSong();
    platform::ClipFileLoader::Install();  // as the game's start-up does
    rhythm::RhythmSettings::autoplayHitRate = 1.0;
    CastTestScene::Register(0.5, song);
    engine::SceneManager::LoadSceneNow(CastTestScene::kName);
}

struct SceneCase {
    const char* name;
    void (*build)();
    int warmFrames = 30;  // frames run before timing starts
};

// The scenes measured.
const std::vector<SceneCase>& Scenes() {
    static const std::vector<SceneCase> scenes = {{"stand-in", BuildCastLikeStage},
                                                  {"shipped-clips", BuildShippedClipStage},
                                                  {"cast-test", BuildCastTest, 60 * 9}};
    return scenes;
}

// ---- SDL's own software renderer as the reference -------------------------------------------

// Draws a frame's world sprites with SDL_RenderCopyEx on an SDL software renderer of the view's
// size: one texture per picture (made from our raster at its first drawn size, then scaled by
// SDL), colour and alpha modulation, blending. No lights, no labels: only what SDL can do.
class SdlReference : public engine::RenderBackend {
public:
    SdlReference(int width, int height)
        : width_(width), height_(height), textures_(LUMIVALE_ASSET_DIR) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ~SdlReference() override {
        for (auto& [path, t] : cache_) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    void Render(const engine::FrameDrawList& frame) override {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const float k = height_ / (frame.orthographicSize * 2);
        for (const auto& item : frame.world) {
            if (item.kind != engine::DrawKind::Sprite || !item.picture.path) continue;
            const engine::Placement& pl = item.placement;
            const engine::Rect& r = pl.rect;
            SDL_FRect dst{
                width_ * 0.5f + (pl.pivot.x + r.x - frame.cameraPosition.x) * k,
                height_ * 0.5f - (pl.pivot.y + r.y + r.height - frame.cameraPosition.y) * k,
                r.width * k, r.height * k};
            if (dst.w < 1 || dst.h < 1) continue;
            SDL_Texture* tex =
                TextureFor(*item.picture.path, static_cast<int>(dst.w), static_cast<int>(dst.h));
            if (!tex) continue;
            auto byte = [](float v) {
                return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            SDL_SetTextureColorMod(tex, byte(item.color.r), byte(item.color.g), byte(item.color.b));
            SDL_SetTextureAlphaMod(tex, byte(item.color.a));
            SDL_FPoint centre{(pl.pivot.x - frame.cameraPosition.x) * k + width_ * 0.5f - dst.x,
                              height_ * 0.5f - (pl.pivot.y - frame.cameraPosition.y) * k - dst.y};
            int flip = (pl.flipX ? SDL_FLIP_HORIZONTAL : 0) | (pl.flipY ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, -pl.rotationDegrees, &centre,
                              static_cast<SDL_RendererFlip>(flip));
        }
        SDL_RenderPresent(renderer_);
    }

private:
    SDL_Texture* TextureFor(const std::string& path, int w, int h) {
        auto it = cache_.find(path);
        if (it != cache_.end()) return it->second;
        platform::sdl::TextureRequest req;
        req.path = &path;
        req.width = w;
        req.height = h;
        auto entry = textures_.Get(req);
        SDL_Texture* tex =
            entry.surface ? SDL_CreateTextureFromSurface(renderer_, entry.surface) : nullptr;
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        return cache_[path] = tex;
    }

    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    platform::sdl::SdlTextureCache textures_;
    std::unordered_map<std::string, SDL_Texture*> cache_;
};

// ---- Timing -----------------------------------------------------------------------------------

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

// Our p99 per scene and size, for the reference run's ratio.
std::map<std::string, double>& OursP99() {
    static std::map<std::string, double> m;
    return m;
}

// SDL's p99 per scene and size, for rows at a lowered render scale (which have no reference run of
// their own: SDL draws every sprite at the view's size whatever the world's).
std::map<std::string, double>& ReferenceP99() {
    static std::map<std::string, double> m;
    return m;
}

void RunFrames(benchmark::State& state, const SceneCase& scene, int width, int height,
               float renderScale, bool reference) {
    engine::Log::SetEcho(false);
    platform::HostOptions o = platform::HostOptions::Headless(width, height);
    o.renderScale = renderScale;
    platform::headless::OffscreenHost runner(o);
    scene.build();
    std::unique_ptr<SdlReference> sdl;
    if (reference) {
        sdl = std::make_unique<SdlReference>(width, height);
        engine::RenderSystem::Install(sdl.get());
    }
    for (int i = 0; i < scene.warmFrames; ++i) runner.StepFrame();  // caches warm
    const size_t rastersBefore = runner.Renderer().Textures().BuildCount();
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        runner.StepFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const double p99 = Percentile(ms, 0.99);
    state.counters["p50_ms"] = Percentile(ms, 0.50);
    state.counters["p99_ms"] = p99;
    const std::string key = std::string(scene.name) + std::to_string(width);
    if (!reference && renderScale < 1) {
        if (ReferenceP99().count(key)) state.counters["ratio_p99"] = p99 / ReferenceP99()[key];
        state.counters["world_h"] = runner.Renderer().WorldSize().height;
    } else if (!reference) {
        OursP99()[key] = p99;
        // Pictures rasterised during the timed frames: each is a frame spike.
        state.counters["rasters"] =
            static_cast<double>(runner.Renderer().Textures().BuildCount() - rastersBefore);
        auto world = runner.Renderer().WorldSize();
        state.counters["world_h"] = world.height;
        state.counters["sprites"] =
            static_cast<double>(engine::RenderSystem::LastFrame().world.size());
    } else {
        ReferenceP99()[key] = p99;
        if (OursP99().count(key)) state.counters["ratio_p99"] = OursP99()[key] / p99;
    }
    if (reference) engine::RenderSystem::Uninstall();
}

// A window size, and the render scale its world is drawn at. The last row is a 3840x2160 window
// whose world is lowered to 1280x720 (--render-scale 0.667), for a player who wants 144 frames a
// second on a 4K display: drawn after the full-size rows, so it has their reference to compare.
struct SizeCase {
    int width, height;
    float renderScale;
};

void Register() {
    const SizeCase sizes[] = {
        {1280, 720, 1}, {1920, 1080, 1}, {2560, 1440, 1}, {3840, 2160, 1}, {3840, 2160, 2.0f / 3}};
    for (const SceneCase& scene : Scenes())
        for (const SizeCase& size : sizes)
            for (bool reference : {false, true}) {
                if (reference && size.renderScale < 1) continue;
                std::string name = std::string("CastFrame/") + scene.name + "/" +
                                   std::to_string(size.width) + "x" + std::to_string(size.height) +
                                   (size.renderScale < 1 ? "-world720" : "") +
                                   (reference ? "/sdl_reference" : "/ours");
                const SceneCase* s = &scene;
                benchmark::RegisterBenchmark(name.c_str(),
                                             [s, size, reference](benchmark::State& st) {
                                                 RunFrames(st, *s, size.width, size.height,
                                                           size.renderScale, reference);
                                             })
                    ->Iterations(reference ? 200 : 1000)
                    ->Unit(benchmark::kMillisecond);
            }
}

}  // namespace

// --shot SCENE FILE WIDTH [SECONDS]: writes one frame of a scene (after a second, or SECONDS) to
// look at.
int Shot(const SceneCase& scene, const char* file, int width, double seconds) {
    engine::Log::SetEcho(false);
    platform::HostOptions o = platform::HostOptions::Headless(width, width * 9 / 16);
    o.screenshots = {{seconds, file}};
    o.quitAfterSeconds = seconds;
    o.onStart = scene.build;
    platform::headless::OffscreenHost runner(o);
    return runner.Run();
}

int main(int argc, char** argv) {
    if ((argc == 5 || argc == 6) && std::string(argv[1]) == "--shot")
        for (const SceneCase& scene : Scenes())
            if (scene.name == std::string(argv[2]))
                return Shot(scene, argv[3], std::atoi(argv[4]),
                            argc == 6 ? std::atof(argv[5]) : 1.0);
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
