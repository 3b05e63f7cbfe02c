// The audio thread's cost per 256-frame buffer (its budget is 5.3 ms) and the main thread's cost
// of reading the smoothed clock.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SmoothedPlaybackClock.h"
#include "engine/core/Log.h"

namespace {

void BM_MixerRender256(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Mixer mixer;
    std::vector<int16_t> samples(48000 * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
    auto clip = std::make_shared<engine::AudioClip>("noise", std::move(samples));
    for (int i = 0; i < state.range(0); ++i) mixer.Play(clip, 0.5f, true);
    std::vector<float> out(256 * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), 256);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(std::to_string(state.range(0)) + " voices");
}
BENCHMARK(BM_MixerRender256)->Arg(1)->Arg(16)->Arg(64);

// One device report and one read, as the main thread sees them at most once per buffer.
void BM_ClockReportAndRead(benchmark::State& state) {
    double now = 0;
    engine::SmoothedPlaybackClock clock([&] { return now; });
    int64_t frames = 0;
    for (int i = 0; i < 1000; ++i, now += 256 / 48000.0, frames += 256)
        clock.OnDeviceProgress(now, frames);
    for (auto _ : state) {
        clock.OnDeviceProgress(now, frames);
        benchmark::DoNotOptimize(clock.FramesAt(now + 0.001));
        now += 256 / 48000.0;
        frames += 256;
    }
}
BENCHMARK(BM_ClockReportAndRead);

// A read with no new report: the common case between buffers.
void BM_ClockReadOnly(benchmark::State& state) {
    double now = 0;
    engine::SmoothedPlaybackClock clock([&] { return now; });
    for (int i = 0; i < 1000; ++i, now += 256 / 48000.0) clock.OnDeviceProgress(now, i * 256);
    double t = now;
    for (auto _ : state) {
        benchmark::DoNotOptimize(clock.FramesAt(t));
        t += 1e-6;
    }
}
BENCHMARK(BM_ClockReadOnly);

}  // namespace

BENCHMARK_MAIN();
