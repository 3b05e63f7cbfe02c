// Frame cost of the main scene's busiest moment at 1280x720 on the headless host: stage 3 under
// disco light, two speech bubbles up and about 64 notes on screen, the whole frame (the stage
// flow, the cast, the bubbles, the rhythm engine and the software rendering of the view). The
// playfield alone is measured beside it as the reference. Each reports the median, p99 and the
// longest frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"
#include "engine/render/Camera.h"
#include "engine/task/Task.h"
#include "game/speech/FukidashiManager.h"
#include "game/stage/MainScene.h"
#include "game/stage/StageManager.h"
#include "platform/HostOptions.h"
#include "platform/headless/OffscreenHost.h"
#include "platform/services/ClipFileLoader.h"
#include "rhythm/Playfield.h"
#include "rhythm/RhythmSettings.h"
#include "rhythm/SongLibrary.h"
#include "rhythm/SongPlayer.h"

namespace {

// Stage 3's chart packed so about 64 notes stand between the top of the view and the line.
rhythm::SongItem DenseStage3() {
    rhythm::SongItem song = rhythm::SongLibrary::LoadChartOnly(3);
    rhythm::Chart chart = *song.chart;
    chart.notes.clear();
    const double step = 0.066;
    for (int row = 0; row * step < chart.length - 2; ++row)
        for (int lane = 0; lane < rhythm::kLaneCount; ++lane)
            chart.notes.push_back(
                {rhythm::NoteType::Tap, lane, 2.0 + row * step, 2.0 + row * step, {}});
    song.chart = std::make_shared<const rhythm::Chart>(std::move(chart));
    return song;
}

// Times `frames` frames of `step` and reports the median, p99 and the longest, in milliseconds.
template <class Step>
void Measure(benchmark::State& state, Step step) {
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
}

void BM_Stage3DiscoWithBubbles1280x720(benchmark::State& state) {
    engine::Log::SetEcho(false);
    rhythm::RhythmSettings::Reset();
    rhythm::RhythmSettings::autoplayHitRate = 1.0;
    platform::ClipFileLoader::Install();
    const rhythm::SongItem dense = DenseStage3();
    StageManager::Hooks hooks;
    hooks.handOver = [](StageManager&) {};
    hooks.interstitialRequest = [] {};
    hooks.continueGate = [] { return engine::Task<bool>::FromResult(false); };
    hooks.loadSong = [dense](int stage) {
        return engine::Task<rhythm::SongItem>::FromResult(
            stage == 3 ? dense : rhythm::SongLibrary::LoadChartOnly(stage));
    };
    StageManager::OverrideDefaultHooks(hooks);
    platform::headless::OffscreenHost runner(platform::HostOptions::Headless());
    MainScene::Register();
    engine::SceneManager::LoadSceneNow(MainScene::kName);
    auto* m =
        engine::SceneManager::ActiveScene().FindRoot("StageManager")->GetComponent<StageManager>();
    runner.StepFrame();
    m->SkipOpeing();
    m->needScore = {0, 0, 0};
    m->currentStage = 2;
    m->uiStartMenu->GetComponentInChildren<engine::Button>()->Press();  // as the player does
    // Into the song, past the lights' change to disco (4.5 s in) and their fade.
    for (int i = 0; i < 60 * 12; ++i) runner.StepFrame();
    m->fukidashiManager->add(-2.5f, 1.5f, "Louder! Keep it going!", 0);
    m->fukidashiManager->add(1.2f, 0.4f, "She peeked! I saw it!", 0);
    for (int i = 0; i < 60; ++i) runner.StepFrame();
    double notes = 0;
    int64_t frames = 0;
    Measure(state, [&] {
        runner.StepFrame();
        notes += static_cast<double>(m->songManager->NotesOnScreen());
        ++frames;
    });
    state.counters["notes_on_screen"] = notes / static_cast<double>(frames);
    StageManager::OverrideDefaultHooks(std::nullopt);
}
BENCHMARK(BM_Stage3DiscoWithBubbles1280x720)->Unit(benchmark::kMillisecond)->Iterations(3000);

// The reference: the playfield alone with the same notes.
void BM_PlayfieldOnly1280x720(benchmark::State& state) {
    engine::Log::SetEcho(false);
    rhythm::RhythmSettings::Reset();
    const rhythm::SongItem dense = DenseStage3();
    platform::headless::OffscreenHost runner(platform::HostOptions::Headless());
    engine::SceneObject::Create("Main Camera").AddComponent<engine::Camera>();
    rhythm::Playfield field = rhythm::Playfield::Build();
    field.player->autoplay = 1.0;
    field.player->Play(dense);
    for (int i = 0; i < 60 * 8; ++i) runner.StepFrame();
    Measure(state, [&] { runner.StepFrame(); });
}
BENCHMARK(BM_PlayfieldOnly1280x720)->Unit(benchmark::kMillisecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
