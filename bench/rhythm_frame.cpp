// Frame cost of the rhythm playfield at 1280x720 on the headless host, with 64 notes on screen:
// the whole frame (update, judgement, note placement, software rendering of the view) and the
// update alone.
#include <benchmark/benchmark.h>

#include <memory>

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

// A chart that keeps about 64 notes between the top of the view and the judgement line: a row of
// four every 66 ms, with swipes and holds mixed in. The music is stage 3's.
rhythm::SongItem DenseSong() {
    rhythm::SongItem song = rhythm::SongLibrary::Load(3);
    rhythm::Chart chart = *song.chart;
    chart.notes.clear();
    const double step = 0.066;
    double holdUntil = 0;
    for (int row = 0; row * step < chart.length - 2; ++row) {
        const double t = 2.0 + row * step;
        for (int lane = 0; lane < rhythm::kLaneCount; ++lane) {
            rhythm::ChartNote n{rhythm::NoteType::Tap, lane, t, t, {}};
            if (lane == 0 && row % 16 == 0) {
                n.type = rhythm::NoteType::Swipe;
                n.direction = rhythm::SwipeDirection::Right;
            }
            if (lane == 3) {
                if (t < holdUntil) continue;
                if (row % 24 == 0) {
                    n.type = rhythm::NoteType::Long;
                    n.endTime = t + 0.5;
                    holdUntil = n.endTime + step;
                }
            }
            chart.notes.push_back(n);
        }
    }
    song.chart = std::make_shared<const rhythm::Chart>(std::move(chart));
    return song;
}

rhythm::SongPlayer& BuildField() {
    engine::SceneObject::Create("Main Camera").AddComponent<engine::Camera>();
    rhythm::Playfield field = rhythm::Playfield::Build();
    field.player->autoplay = 1.0;
    return *field.player;
}

template <class Step>
void RunFrames(benchmark::State& state, rhythm::SongPlayer& player, const rhythm::SongItem& song, Step step) {
    player.Play(song);
    for (int i = 0; i < 240; ++i) step();  // into the dense part
    double notes = 0;
    int64_t frames = 0;
    for (auto _ : state) {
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
    state.counters["notes_on_screen"] = notes / static_cast<double>(frames);
}

void BM_RhythmFrame1280x720(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const rhythm::SongItem song = DenseSong();
    platform::HostOptions options;
    options.headless = true;
    options.width = 1280;
    options.height = 720;
    platform::headless::OffscreenHost runner(options);
    rhythm::SongPlayer& player = BuildField();
    RunFrames(state, player, song, [&] { runner.StepFrame(); });
}
BENCHMARK(BM_RhythmFrame1280x720)->Unit(benchmark::kMicrosecond);

// The floor: the same host drawing a view with only a camera in it.
void BM_EmptyFrame1280x720(benchmark::State& state) {
    engine::Log::SetEcho(false);
    platform::HostOptions options;
    options.headless = true;
    platform::headless::OffscreenHost runner(options);
    engine::SceneObject::Create("Main Camera").AddComponent<engine::Camera>();
    for (auto _ : state) runner.StepFrame();
}
BENCHMARK(BM_EmptyFrame1280x720)->Unit(benchmark::kMicrosecond);

void BM_RhythmUpdateOnly(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const rhythm::SongItem song = DenseSong();
    engine::HeadlessHost host(1.0 / 60);
    engine::Input::Install();
    rhythm::SongPlayer& player = BuildField();
    RunFrames(state, player, song, [&] { host.StepFrame(); });
    engine::Input::Uninstall();
    engine::AudioSystem::Reset();
}
BENCHMARK(BM_RhythmUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
