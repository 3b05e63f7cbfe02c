/*
 * Checks that clips built from float or 16-bit input come out as 48 kHz interleaved stereo in
 * 16-bit samples. Generated tones test the resampler in both directions, and tiny hand-written
 * buffers test channel mixing and clipping. Samples are divided by 32767 before they are compared
 * with float values.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr double PI = 3.14159265358979323846;

// Writes the same value to every channel of a frame, interleaved.
std::vector<float> Sine(double hz, int rate, int frames, int channels, double amplitude = 0.5) {
    std::vector<float> s;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s.push_back(static_cast<float>(amplitude * std::sin(2 * PI * hz * i / rate)));
    return s;
}

TEST(AudioClipTest, ResamplingKeepsPitchAndLength) {
    auto in = Sine(1000, 44100, 44100, 2);
    auto clip = AudioClip::FromFloat("tone", in.data(), 44100, 2, 44100);
    ASSERT_TRUE(clip);
    // One second of input, 44100 frames, must become one second at 48 kHz.
    EXPECT_EQ(clip->Frames(), 48000);
    double worst = 0;
    // Away from the ends (where the filter sees silence beyond the file) the tone is exact.
    for (int i = 100; i < 47900; ++i) {
        // Compares sample by sample, so phase counts too: a shift of one output frame would give
        // an error of about 0.065, far above the limit.
        double want = 0.5 * std::sin(2 * PI * 1000 * i / 48000.0);
        worst = std::max(worst, std::fabs(clip->Data()[i * 2] / 32767.0 - want));
        worst = std::max(worst, std::fabs(clip->Data()[i * 2 + 1] / 32767.0 - want));
    }
    EXPECT_LT(worst, 2e-3);
}

TEST(AudioClipTest, DownsamplingFiltersWhatTheNewRateCannotHold) {
    // 30 kHz fits 96 kHz but not 48 kHz: it must vanish, not fold back to an audible 18 kHz.
    auto in = Sine(30000, 96000, 9600, 1);
    auto clip = AudioClip::FromFloat("ultrasonic", in.data(), 9600, 1, 96000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Frames(), 4800);
    double sumSq = 0;
    for (int i = 200; i < 4600; ++i) sumSq += std::pow(clip->Data()[i * 2] / 32767.0, 2);
    // The loop covers 4400 frames. Unfiltered, a sine of amplitude 0.5 would have an RMS of about
    // 0.35.
    EXPECT_LT(std::sqrt(sumSq / 4400), 0.005);
}

TEST(AudioClipTest, MonoDoublesAndSurroundFoldsIn) {
    std::vector<int16_t> mono = {1000, -2000, 3000};
    auto clip = AudioClip::FromInt16("mono", mono.data(), 3, 1, 48000);
    ASSERT_EQ(clip->Frames(), 3);
    // Indices 2 and 3 are the left and right samples of the second frame.
    EXPECT_EQ(clip->Data()[2], -2000);
    EXPECT_EQ(clip->Data()[3], -2000);
    std::vector<float> quad = {0.1f, 0.2f, 0.4f, 0.4f};
    auto folded = AudioClip::FromFloat("quad", quad.data(), 1, 4, 48000);
    // The extra channels are added at full weight: 0.1 + 0.4 on the left, 0.2 + 0.4 on the right.
    EXPECT_NEAR(folded->Data()[0] / 32767.0, 0.5, 1e-3);
    EXPECT_NEAR(folded->Data()[1] / 32767.0, 0.6, 1e-3);
}

TEST(AudioClipTest, OverRangeSamplesClipInsteadOfWrapping) {
    std::vector<float> loud = {1.5f, -1.5f};
    auto clip = AudioClip::FromFloat("loud", loud.data(), 1, 2, 48000);
    EXPECT_EQ(clip->Data()[0], 32767);
    // The 16-bit range is uneven, so the negative limit is one step further out than the positive
    // one.
    EXPECT_EQ(clip->Data()[1], -32768);
    // Zero channels must yield a null clip.
    EXPECT_EQ(AudioClip::FromFloat("bad", loud.data(), 1, 0, 48000), nullptr);
}

}  // namespace
}  // namespace engine
