#include "engine/audio/SmoothedPlaybackClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/JitteredDeviceDouble.h"

namespace engine {
namespace {

constexpr double NOMINAL = 48000.0;

struct ClockFigures {
    double rmsMs = 0, worstMs = 0, firstMinuteMeanMs = 0, lastMinuteMeanMs = 0;
    int64_t backwards = 0, samples = 0;
};

// Plays `seconds` of a device whose crystal runs at `ppm` off nominal, reading the clock from the
// main thread every `pollSeconds`, and compares each reading to the frames really played. The
// device opens at 0; readings count from `warmUp` on (the device opens at start-up, long before a
// song starts).
ClockFigures Simulate(double seconds, double ppm, double pollSeconds, uint64_t seed,
                      double warmUp = 1.0) {
    double now = 0;
    SmoothedPlaybackClock clock([&] { return now; }, NOMINAL);
    const double trueRate = NOMINAL * (1 + ppm * 1e-6);
    test::JitteredDeviceDouble device(clock, trueRate, 256, 0.002, seed);
    ClockFigures f;
    double sumSq = 0, firstSum = 0, lastSum = 0, previous = -1e300;
    int64_t firstCount = 0, lastCount = 0;
    const auto polls = static_cast<int64_t>(seconds / pollSeconds);
    for (int64_t i = 1; i <= polls; ++i) {
        now = static_cast<double>(i) * pollSeconds;
        device.RunUntil(now);
        double frames = clock.FramesAt(now);
        if (frames < previous) ++f.backwards;
        previous = frames;
        if (now < warmUp) continue;
        double errorMs = (frames - device.TrueFrames(now)) / trueRate * 1000.0;
        sumSq += errorMs * errorMs;
        f.worstMs = std::max(f.worstMs, std::fabs(errorMs));
        ++f.samples;
        if (now < warmUp + 60) firstSum += errorMs, ++firstCount;
        if (now >= seconds - 60) lastSum += errorMs, ++lastCount;
    }
    f.rmsMs = std::sqrt(sumSq / static_cast<double>(f.samples));
    f.firstMinuteMeanMs = firstSum / static_cast<double>(std::max<int64_t>(firstCount, 1));
    f.lastMinuteMeanMs = lastSum / static_cast<double>(std::max<int64_t>(lastCount, 1));
    return f;
}

TEST(SmoothedPlaybackClockTest, SixtyMinutesWithJitterStaysOnTheSampleCounter) {
    // 256-frame buffers, +-2 ms wake-up jitter, a crystal 30 ppm fast, read at 1 kHz.
    ClockFigures f = Simulate(3600.0, 30.0, 0.001, 20240601);
    std::printf("clock: rms %.4f ms, worst %.4f ms, first-minute mean %.4f ms, last-minute mean "
                "%.4f ms, %lld readings\n",
                f.rmsMs, f.worstMs, f.firstMinuteMeanMs, f.lastMinuteMeanMs,
                static_cast<long long>(f.samples));
    EXPECT_EQ(f.backwards, 0);
    EXPECT_LT(f.rmsMs, 1.0);
    EXPECT_LT(f.worstMs, 2.0);
    EXPECT_LT(std::fabs(f.lastMinuteMeanMs - f.firstMinuteMeanMs), 1.0);
    EXPECT_LT(std::fabs(f.lastMinuteMeanMs), 1.0);
}

TEST(SmoothedPlaybackClockTest, HoldsAcrossSeedsAndCrystalErrors) {
    struct Case {
        double ppm;
        uint64_t seed;
    };
    for (Case c : {Case{0, 1}, Case{-80, 2}, Case{120, 3}, Case{-250, 4}}) {
        ClockFigures f = Simulate(120.0, c.ppm, 0.001, c.seed);
        EXPECT_EQ(f.backwards, 0) << c.ppm;
        EXPECT_LT(f.rmsMs, 1.0) << c.ppm;
        EXPECT_LT(f.worstMs, 2.0) << c.ppm;
    }
}

TEST(SmoothedPlaybackClockTest, ReadsZeroBeforeTheFirstReport) {
    SmoothedPlaybackClock clock([] { return 5.0; });
    EXPECT_EQ(clock.FramesAt(5.0), 0.0);
}

TEST(SmoothedPlaybackClockTest, StopsWhenTheDeviceStopsAndNeverStepsBack) {
    double now = 0;
    SmoothedPlaybackClock clock([&] { return now; });
    int64_t frames = 0;
    for (; now < 1.0; now += 256 / NOMINAL, frames += 256) clock.OnDeviceProgress(now, frames);
    double atStop = clock.FramesAt(now);
    // No report for a second: the clock runs on for a moment, then holds.
    now += 1.0;
    double held = clock.FramesAt(now);
    EXPECT_GT(held, atStop);
    EXPECT_LT(held - static_cast<double>(frames), 0.12 * NOMINAL);
    EXPECT_EQ(clock.FramesAt(now + 1.0), clock.FramesAt(now + 2.0));
    // The device resumes where it stopped (the paused second never played): the clock waits for
    // it rather than stepping back, then follows it again.
    double last = held;
    for (int i = 0; i < 400; ++i, now += 256 / NOMINAL, frames += 256) {
        clock.OnDeviceProgress(now, frames);
        double v = clock.FramesAt(now);
        EXPECT_GE(v, last);
        last = v;
    }
    EXPECT_NEAR(clock.FramesAt(now), static_cast<double>(frames), 0.002 * NOMINAL);
}

TEST(SmoothedPlaybackClockTest, PastTimesReadTheirOwnHistory) {
    double now = 0;
    SmoothedPlaybackClock clock([&] { return now; });
    int64_t frames = 0;
    for (; now < 2.0; now += 256 / NOMINAL, frames += 256) {
        clock.OnDeviceProgress(now, frames);
        clock.FramesAt(now);
    }
    // An input 30 ms old converts to the position of 30 ms ago.
    EXPECT_NEAR(clock.FramesAt(now - 0.03), (now - 0.03) * NOMINAL, 0.0005 * NOMINAL);
}

}  // namespace
}  // namespace engine
