// The song clock on a device double that consumes 256-frame buffers and reports each one with
// 0 to 4 ms of scheduling delay (a callback is never early), through the engine's smoothed playback
// clock.
#include "rhythm/SongClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "engine/audio/SmoothedPlaybackClock.h"

namespace rhythm {
namespace {

class JitteryDevice {
public:
    static constexpr int kBuffer = 256;
    // `ppm`: how much faster than nominal the device's crystal runs.
    JitteryDevice(engine::SmoothedPlaybackClock& clock, double ppm, uint32_t seed)
        : clock_(clock), rate_(48000.0 * (1.0 + ppm * 1e-6)), random_(seed), jitter_(0.0, 0.004) {}

    // The true sample counter: frames the device has played by host time `t`.
    double TrueFrames(double t) const { return t * rate_; }

    // Delivers every buffer report the audio thread would have made by host time `t`.
    void RunUntil(double t) {
        while (true) {
            const int64_t frames = (nextBuffer_ + 1) * kBuffer;
            const double due = frames / rate_;
            const double reportedAt = std::max(due + jitter_(random_), lastReport_);
            if (reportedAt > t) return;
            clock_.OnDeviceProgress(reportedAt, frames);
            lastReport_ = reportedAt;
            ++nextBuffer_;
        }
    }

private:
    engine::SmoothedPlaybackClock& clock_;
    double rate_;
    std::mt19937 random_;
    std::uniform_real_distribution<double> jitter_;
    int64_t nextBuffer_ = 0;
    double lastReport_ = 0;
};

struct ClockRun {
    double rmsMs = 0, worstMs = 0, lastSecondMeanMs = 0;
    bool backwards = false;
};

// Plays a song that starts at device frame `startFrame` for `seconds` at 60 frames per second and
// compares song time with the device's sample counter.
ClockRun Measure(double seconds, double ppm, uint32_t seed) {
    double host = 0;
    engine::SmoothedPlaybackClock clock([&] { return host; });
    JitteryDevice device(clock, ppm, seed);
    SongClock song;
    const int64_t startFrame = 4800;
    song.Begin([&](double t) { return (clock.FramesAt(t) - startFrame) / 48000.0; }, 0.0);

    ClockRun run;
    double sum2 = 0, lastSecondSum = 0, previous = -1e9;
    int64_t n = 0, lastSecondCount = 0;
    const double warmUp = 0.5;  // the fit needs a few buffers before it is trusted
    for (int64_t frame = 0;; ++frame) {
        host = frame / 60.0;
        if (host > seconds) break;
        device.RunUntil(host);
        const double t = song.Display(host);
        if (t < previous) run.backwards = true;
        previous = t;
        if (host < warmUp) continue;
        const double truth = (device.TrueFrames(host) - startFrame) / 48000.0;
        const double errorMs = (t - truth) * 1000.0;
        sum2 += errorMs * errorMs;
        ++n;
        run.worstMs = std::max(run.worstMs, std::fabs(errorMs));
        if (host > seconds - 1.0) {
            lastSecondSum += errorMs;
            ++lastSecondCount;
        }
    }
    run.rmsMs = std::sqrt(sum2 / static_cast<double>(n));
    run.lastSecondMeanMs = lastSecondSum / static_cast<double>(lastSecondCount);
    return run;
}

TEST(SongClock, FollowsTheSampleCounterThroughBufferJitter) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        const ClockRun run = Measure(120.0, 0.0, seed);
        SCOPED_TRACE(seed);
        EXPECT_LT(run.rmsMs, 1.0);
        EXPECT_LT(run.worstMs, 2.0);
        EXPECT_FALSE(run.backwards);
        std::printf("song clock, seed %u: rms %.3f ms, worst %.3f ms\n", seed, run.rmsMs,
                    run.worstMs);
    }
}

TEST(SongClock, SixtyMinuteSongOnAFastCrystalDriftsLessThanAMillisecond) {
    const ClockRun run = Measure(3600.0, 80.0, 7);
    EXPECT_LT(std::fabs(run.lastSecondMeanMs), 1.0);
    EXPECT_LT(run.worstMs, 2.0);
    EXPECT_FALSE(run.backwards);
    std::printf("60 min at +80 ppm: drift %.3f ms, rms %.3f ms, worst %.3f ms\n",
                run.lastSecondMeanMs, run.rmsMs, run.worstMs);
}

TEST(SongClock, AddsTheAudioOffsetAndMapsPastInputTimes) {
    double host = 0;
    engine::SmoothedPlaybackClock clock([&] { return host; });
    JitteryDevice device(clock, 0.0, 11);
    SongClock song;
    song.Begin([&](double t) { return clock.FramesAt(t) / 48000.0; }, -0.030);
    for (int f = 0; f <= 600; ++f) {
        host = f / 60.0;
        device.RunUntil(host);
        song.Display(host);
    }
    EXPECT_NEAR(song.At(host), host - 0.030, 0.002);
    EXPECT_NEAR(song.At(host - 0.0123), host - 0.0123 - 0.030, 0.002)
        << "an input stamped before this frame";
}

}  // namespace
}  // namespace rhythm
