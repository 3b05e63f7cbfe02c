/*
 * Checks how a list of tap offsets in milliseconds becomes one proposed offset, and how a tap time
 * is measured against a beat grid. The samples are noise around a known truth, so the expected
 * mean is known beforehand. One call to Of yields the mean, the number of discarded taps and the
 * verdict on unevenness, and the tests read these together.
 */
#include "game/calibration/CalibrationAnalysis.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The noise comes in by value and is shifted in place: Taps(30, {15, -15}) gives {45, 15}.
std::vector<double> Taps(double truthMs, std::vector<double> noise) {
    for (double& n : noise) n += truthMs;
    return noise;
}

TEST(CalibrationAnalysisTest, TheProposedOffsetIsWithinTwoMillisecondsOfTheTruth) {
    // A fixed seed repeats the same noise on every run with the same standard library.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(-15, 15);
    std::vector<double> noisy;
    for (int i = 0; i < 16; ++i) noisy.push_back(jitter(random));
    // The wild rows show why discarding matters. In "a few wild taps" the noise sums to 471, so a
    // plain mean over 16 taps would be about 59 ms; without 250, -180 and 400 the other 13 sum to
    // 1 and the mean is about 30.1.
    const struct {
        const char* what;
        std::vector<double> taps;
        int discarded;
    } cases[] = {
        {"steady", Taps(30, std::vector<double>(16, 0)), 0},
        {"+-15 ms, evenly",
         Taps(30, {15, -15, 10, -10, 5, -5, 12, -12, 3, -3, 8, -8, 15, -15, 0, 0}), 0},
        {"+-15 ms at random", Taps(30, noisy), 0},
        {"a few wild taps", Taps(30, {2, -3, 250, 1, 0, -2, -180, 3, 1, -1, 2, 400, -2, 0, 1, -1}),
         3},
        {"wild taps and noise",
         Taps(30, {12, -9, 14, -300, -13, 6, 220, -4, 9, -11, 3, -6, 15, -15, 500, 0}), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CalibrationAnalysis a = CalibrationAnalysis::Of(c.taps);
        EXPECT_NEAR(a.meanMs, 30, 2);
        EXPECT_EQ(a.discarded, c.discarded);
        EXPECT_FALSE(a.tooUneven) << "spread " << a.spreadMs;
    }
}

TEST(CalibrationAnalysisTest, TapsTooUnevenToTrustGiveTheWarning) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> wide(-80, 80);
    std::vector<double> scattered;
    for (int i = 0; i < 16; ++i) scattered.push_back(30 + wide(random));
    EXPECT_TRUE(CalibrationAnalysis::Of(scattered).tooUneven);
    // Half of the taps on the off-beat: too few agree.
    std::vector<double> split;
    // Odd taps sit at 30 and even ones at 250, eight of each, so neither group is a majority.
    for (int i = 0; i < 16; ++i) split.push_back(i % 2 ? 30 : 250);
    EXPECT_TRUE(CalibrationAnalysis::Of(split).tooUneven);
    // No taps at all also counts as too uneven, so an empty run cannot pass as an offset of zero.
    EXPECT_TRUE(CalibrationAnalysis::Of({}).tooUneven);
}

TEST(CalibrationAnalysisTest, ATapIsMeasuredFromTheNearestBeat) {
    // Times and beat length go in as seconds and the result is in milliseconds, positive when
    // late. With a beat of 0.5 s, 2.03 is 30 ms after the beat at 2.0 and 1.98 is 20 ms before it.
    EXPECT_NEAR(CalibrationAnalysis::OffsetFromBeatMs(2.03, 0.5), 30, 1e-9);
    EXPECT_NEAR(CalibrationAnalysis::OffsetFromBeatMs(1.98, 0.5), -20, 1e-9);
    EXPECT_NEAR(CalibrationAnalysis::OffsetFromBeatMs(0.01, 0.5), 10, 1e-9);
}

}  // namespace
