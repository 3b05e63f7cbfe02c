// Frame cost of the cast-test scene on the headless host, as a player sees it at the end of the
// last stage: the full cast (goddess, four dancers, crowd, five actors, mirror ball, decoration),
// every light on (stage lights dimming out, disco sprites and beams turning, flashes) and the
// playfield over it with about 64 coloured notes on screen, at 1280x720, 1920x1080 and 3840x2160.
// p50/p99 frame times are reported as counters (milliseconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/cast/CastTestScene.h"
#include "platform/HostOptions.h"
#include "platform/headless/HeadlessRunner.h"
#include "rhythm/RhythmSettings.h"
#include "rhythm/SongLibrary.h"
#include "rhythm/SongPlayer.h"

namespace {
using Clock = std::chrono::steady_clock;

// A chart that keeps about 64 notes between the top of the view and the judgement line: a row of
// four every 66 ms, with swipes and holds mixed in. The music is stage 3's.
rhythm::SongItem DenseSong() {
    rhythm::SongItem song = rhythm::SongLibrary::Load(3);
    rhythm::Chart chart = *song.chart;
    chart.notes.clear();
    const double step = 0.066;
    for (int row = 0; row * step < chart.length - 2; ++row) {
        const double t = 1.0 + row * step;
        for (int lane = 0; lane < rhythm::kLaneCount; ++lane) {
            rhythm::ChartNote n{rhythm::NoteType::Tap, lane, t, t, {}};
            if (lane == 0 && row % 16 == 0) {
                n.type = rhythm::NoteType::Swipe;
                n.direction = rhythm::SwipeDirection::Left;
            }
            chart.notes.push_back(n);
        }
    }
    song.chart = std::make_shared<const rhythm::Chart>(std::move(chart));
    return song;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void BM_CastTestFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    static const rhythm::SongItem song = DenseSong();
    platform::HostOptions options;
    options.headless = true;
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(1));
    rhythm::RhythmSettings::autoplayAccuracy = 1.0;
    {
        platform::headless::HeadlessRunner runner(options);
        CastTestScene::Register(0.5, song);
        engine::SceneManager::LoadSceneNow(CastTestScene::kName);
        // Into the song: every actor and the mirror ball are in, the disco has faded in.
        for (int i = 0; i < 60 * 9; ++i) runner.StepFrame();
        auto* player = engine::SceneManager::ActiveScene()
                           .FindRoot("Rhythm")
                           ->GetComponentInChildren<rhythm::SongPlayer>();
        std::vector<double> ms;
        double notes = 0;
        for (auto _ : state) {
            auto t0 = Clock::now();
            runner.StepFrame();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            notes += static_cast<double>(player->NotesOnScreen());
        }
        state.counters["p50_ms"] = Percentile(ms, 0.50);
        state.counters["p99_ms"] = Percentile(ms, 0.99);
        state.counters["notes_on_screen"] = notes / static_cast<double>(ms.size());
    }
    rhythm::RhythmSettings::Reset();
    engine::AudioSystem::Reset();
}
BENCHMARK(BM_CastTestFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
