// Per-frame cost of the clip player: a cast of 64 figures from the shipped clips, each playing a
// sequence (posing every part on each clip frame), beside the same number of sprites moved by a
// plain component in the same run. The engine frame only: drawing is the renderer's benchmark.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/clip/ClipLibrary.h"
#include "engine/clip/ClipPlayer.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/services/ClipFileLoader.h"

namespace {
using namespace engine;

constexpr int kFigures = 64;
const char* const kClips[] = {"amaterasu", "dancer1",       "dancer2",     "dancer3",
                              "dancer4",   "actor_scooter", "actor_elder", "actor_rooster"};

// The reference: what a hand-written figure would at least do, one transform write per part.
class Wobble : public Component {
protected:
    void Update() override {
        float t = static_cast<float>(Time::Seconds());
        GetTransform().SetLocalRotationZ(t * 30);
        GetTransform().SetLocalPosition({t * 0.01f, 0, 0});
    }
};

int PartsOfCast() {
    int parts = 0;
    for (int i = 0; i < kFigures; ++i)
        parts += static_cast<int>(ClipLibrary::Get(kClips[i % 8])->parts.size());
    return parts;
}

void BM_ClipCast(benchmark::State& state) {
    Log::SetEcho(false);
    HeadlessHost host;
    platform::ClipFileLoader::Install();
    for (int i = 0; i < kFigures; ++i) {
        auto& o = SceneObject::Create("figure");
        auto& p = o.AddComponent<ClipPlayer>();
        p.Load(kClips[i % 8]);
        auto names = p.SequenceNames();
        p.Play(names[i % names.size()]);
    }
    host.StepFrames(10);
    for (auto _ : state) host.StepFrame();
    state.counters["parts"] = PartsOfCast();
    ClipLibrary::SetLoader(nullptr);
}
BENCHMARK(BM_ClipCast)->Unit(benchmark::kMicrosecond);

void BM_PlainSpritesReference(benchmark::State& state) {
    Log::SetEcho(false);
    HeadlessHost host;
    platform::ClipFileLoader::Install();
    const int parts = PartsOfCast();
    for (int i = 0; i < parts; ++i) {
        auto& o = SceneObject::Create("part");
        o.AddComponent<SpriteRenderer>(Sprite::FromFile("clips/amaterasu/head.svg", 200));
        o.AddComponent<Wobble>();
    }
    host.StepFrames(10);
    for (auto _ : state) host.StepFrame();
    state.counters["parts"] = parts;
    ClipLibrary::SetLoader(nullptr);
}
BENCHMARK(BM_PlainSpritesReference)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
