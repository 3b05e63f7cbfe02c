// Frame cost of the rhythm playfield at 1280x720 on the headless host, with 64 notes on screen:
// the whole frame (update, judgement, note placement, software rendering of the view) and the
// update alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "DenseSong.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "platform/HostOptions.h"
#include "platform/headless/OffscreenHost.h"
#include "rhythm/Playfield.h"
#include "rhythm/SongLibrary.h"
#include "rhythm/SongPlayer.h"

namespace {

// Needs a running host, so both callers construct theirs first. The reference returned outlives
// the local Playfield, which only carries the pointer to the player.
rhythm::SongPlayer& BuildField() {
    engine::SceneObject::Create("Main Camera").AddComponent<engine::Camera>();
    rhythm::Playfield field = rhythm::Playfield::Build();
    // The benchmarks feed no key presses, so the player is set to play by itself.
    field.player->autoplay = 1.0;
    return *field.player;
}

// Step is any callable that advances one frame, which lets the full-frame and update-only
// benchmarks share the same warm-up, restart rule and note count.
template <class Step>
void RunFrames(benchmark::State& state, rhythm::SongPlayer& player, const rhythm::SongItem& song,
               Step step) {
    player.Play(song);
    for (int i = 0; i < 240; ++i) step();  // into the dense part
    double notes = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        // Restarts once less than 4 seconds of the song remain, so the timed frames stay off its
        // end. The replay and its 180 lead-in steps run with the clock paused and are left out of
        // the note average.
        if (!player.IsPlaying() || player.SongTime() > song.Length() - 4) {
            state.PauseTiming();
            player.Play(song);
            for (int i = 0; i < 180; ++i) step();
            state.ResumeTiming();
        }
        step();
        notes += static_cast<double>(player.NotesOnScreen());
        ++frames;
    }
    // Mean over timed frames only: 6400 notes summed over 100 frames gives 64.
    state.counters["notes_on_screen"] = notes / static_cast<double>(frames);
}

void BM_RhythmFrame1280x720(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const rhythm::SongItem song = benchsong::DenseSong();
    platform::headless::OffscreenHost runner(platform::HostOptions::Headless());
    rhythm::SongPlayer& player = BuildField();
    RunFrames(state, player, song, [&] { runner.StepFrame(); });
}
BENCHMARK(BM_RhythmFrame1280x720)->Unit(benchmark::kMicrosecond);

// The floor: the same host drawing a view with only a camera in it.
void BM_EmptyFrame1280x720(benchmark::State& state) {
    // There is no warm-up here, so the first frames are timed too.
    engine::Log::SetEcho(false);
    platform::headless::OffscreenHost runner(platform::HostOptions::Headless());
    engine::SceneObject::Create("Main Camera").AddComponent<engine::Camera>();
    for (auto _ : state) runner.StepFrame();
}
BENCHMARK(BM_EmptyFrame1280x720)->Unit(benchmark::kMicrosecond);

void BM_RhythmUpdateOnly(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const rhythm::SongItem song = benchsong::DenseSong();
    // Each step is a fixed 1/60 s, so the 240 warm-up steps cover 4 seconds and the 180 after a
    // restart cover 3.
    engine::HeadlessHost host(1.0 / 60);
    engine::Input::Install();
    rhythm::SongPlayer& player = BuildField();
    RunFrames(state, player, song, [&] { host.StepFrame(); });
    // Runs while the host is still alive, since host is destroyed only when the function returns.
    engine::Input::Uninstall();
    engine::AudioSystem::Reset();
}
BENCHMARK(BM_RhythmUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
