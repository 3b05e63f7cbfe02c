#include "engine/audio/SmoothedPlaybackClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/audio/DeviceModels.h"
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
    std::printf(
        "clock: rms %.4f ms, worst %.4f ms, first-minute mean %.4f ms, last-minute mean "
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

namespace engine {
namespace {

struct ModelFigures {
    double biasMs = 0, rmsMs = 0, worstMs = 0, driftMs = 0, largestStepMs = 0;
    int64_t backwards = 0;
};

// Plays `seconds` of a device model, reading the clock as a frame loop would (every `poll`
// seconds) and comparing each reading, from a second in, with the frames really played. The
// constant part of the error (the output latency `--audio-offset` absorbs) is removed.
ModelFigures RunModel(const test::DeviceModel& model, double seconds, double ppm, uint64_t seed,
                      double poll = 1.0 / 97) {
    double now = 0;
    SmoothedPlaybackClock clock([&] { return now; }, NOMINAL);
    clock.SetPeriod(model.periodFrames);
    test::DeviceModelRun device(model, NOMINAL, ppm, seed);
    const double rate = NOMINAL * (1 + ppm * 1e-6);
    std::vector<double> errors;
    double previous = -1e300, firstMinute = 0, lastMinute = 0;
    int64_t firstCount = 0, lastCount = 0;
    ModelFigures f;
    for (int64_t i = 1; static_cast<double>(i) * poll <= seconds; ++i) {
        now = static_cast<double>(i) * poll;
        device.RunUntil(now, [&](double t, int64_t frames) { clock.OnDeviceProgress(t, frames); });
        const double frames = clock.FramesAt(now);
        if (frames < previous) ++f.backwards;
        // A reading ahead of the last by more than its poll interval's worth plus 1 ms is a jump.
        if (previous > -1e300)
            f.largestStepMs = std::max(f.largestStepMs, ((frames - previous) / rate - poll) * 1000);
        previous = frames;
        if (now < 1.0) continue;
        const double errorMs = (frames - device.TrueFrames(now)) / rate * 1000.0;
        errors.push_back(errorMs);
        if (now < 61) firstMinute += errorMs, ++firstCount;
        if (now >= seconds - 60) lastMinute += errorMs, ++lastCount;
    }
    for (double e : errors) f.biasMs += e;
    f.biasMs /= static_cast<double>(errors.size());
    double sumSq = 0;
    for (double e : errors) {
        sumSq += (e - f.biasMs) * (e - f.biasMs);
        f.worstMs = std::max(f.worstMs, std::fabs(e - f.biasMs));
    }
    f.rmsMs = std::sqrt(sumSq / static_cast<double>(errors.size()));
    f.driftMs = std::fabs(lastMinute / static_cast<double>(lastCount) -
                          firstMinute / static_cast<double>(firstCount));
    return f;
}

const test::DeviceModel kModels[] = {
    {.name = "symmetric jitter +-2 ms", .earlySeconds = 0.002, .lateSeconds = 0.002},
    {.name = "late-only with 1% spikes", .lateSeconds = 0.001, .spikeChance = 0.01},
    {.name = "period 2048 in 256-frame callbacks", .periodFrames = 2048, .lateSeconds = 0.001},
    {.name = "50 ms stall every 20 s",
     .lateSeconds = 0.001,
     .stallEvery = 20,
     .stallSeconds = 0.05},
    {.name = "dummy driver", .dummyDriver = true},
    {.name = "period 1024 reported as it is",
     .periodFrames = 1024,
     .callbackFrames = 1024,
     .lateSeconds = 0.002,
     .spikeChance = 0.01},
};

// An hour of each model: within a millisecond RMS and two at worst of the truth, never backwards,
// no jumps, and no drift.
TEST(SmoothedPlaybackClockTest, EveryDeviceModelHoldsForAnHour) {
    uint64_t seed = 11;
    for (const test::DeviceModel& model : kModels) {
        SCOPED_TRACE(model.name);
        ModelFigures f = RunModel(model, 3600.0, 80.0, seed++);
        std::printf(
            "clock, %-36s bias %+.3f ms, rms %.3f ms, worst %.3f ms, drift %.3f ms, largest step "
            "%.3f ms\n",
            model.name.c_str(), f.biasMs, f.rmsMs, f.worstMs, f.driftMs, f.largestStepMs);
        EXPECT_EQ(f.backwards, 0);
        EXPECT_LE(f.rmsMs, 1.0);
        EXPECT_LE(f.worstMs, 2.0);
        EXPECT_LE(f.driftMs, 1.0);
        EXPECT_LE(f.largestStepMs, 1.0);
    }
}

TEST(SmoothedPlaybackClockTest, ModelsHoldAcrossSeedsAndCrystals) {
    for (const test::DeviceModel& model : kModels)
        for (double ppm : {-250.0, 0.0, 120.0})
            for (uint64_t seed : {1u, 2u}) {
                SCOPED_TRACE(model.name + " at " + std::to_string(ppm) + " ppm, seed " +
                             std::to_string(seed));
                ModelFigures f = RunModel(model, 90.0, ppm, seed, 1.0 / 144);
                EXPECT_EQ(f.backwards, 0);
                EXPECT_LE(f.rmsMs, 1.0);
                EXPECT_LE(f.worstMs, 2.0);
            }
}

}  // namespace
}  // namespace engine
