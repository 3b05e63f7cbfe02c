/*
 * Loads small audio fixtures through AudioFileLoader and measures the decoded samples themselves,
 * so that a wrong sample rate, swapped channels or lost level shows up as a wrong number.
 * Frequency and Peak do the measuring on interleaved 16-bit stereo, one channel at a time. The
 * error cases feed the loader a missing path and files written on the spot, and expect a null clip
 * together with a message that names the problem.
 */
#include "platform/sdl/audio/AudioFileLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

namespace platform {
namespace {

const std::string FIXTURES = std::string(LUMIVALE_ASSET_DIR) + "/../tests/fixtures/audio/";

// Frequency of one channel from its rising zero crossings over the middle of the clip.
double Frequency(const engine::AudioClip& clip, int channel) {
    // Skipping a tenth at each end keeps edge effects out of the count: 4800 frames are scanned
    // from 480 up to 4320. It also keeps the read of frame i + 1 inside the clip.
    const int64_t first = clip.Frames() / 10, last = clip.Frames() * 9 / 10;
    int64_t firstCross = -1, lastCross = -1, crossings = 0;
    for (int64_t i = first; i < last; ++i) {
        if (clip.Data()[i * 2 + channel] < 0 && clip.Data()[(i + 1) * 2 + channel] >= 0) {
            if (firstCross < 0) firstCross = i;
            lastCross = i;
            ++crossings;
        }
    }
    // One crossing or none spans no full period, and the division below would be by zero.
    if (crossings < 2) return 0;
    // N crossings enclose N - 1 periods: 36 crossings spread over 3818 frames give 35 * 48000 /
    // 3818, about 440 Hz.
    return static_cast<double>(crossings - 1) * 48000.0 /
           static_cast<double>(lastCross - firstCross);
}

int Peak(const engine::AudioClip& clip, int channel) {
    int peak = 0;
    // Widening to int before abs matters for -32768, whose magnitude does not fit in 16 bits.
    for (int64_t i = 0; i < clip.Frames(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(clip.Data()[i * 2 + channel])));
    return peak;
}

struct Fixture {
    const char* file;
    double seconds, leftHz, rightHz;
};

class AudioFileLoaderTest : public ::testing::TestWithParam<Fixture> {};

TEST_P(AudioFileLoaderTest, DecodesToStereoAt48kWithPitchAndLevelIntact) {
    const Fixture f = GetParam();
    AudioFileLoader loader;
    std::string error;
    auto clip = loader.Load(FIXTURES + f.file, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_NEAR(clip->Length(), f.seconds, 0.001);
    EXPECT_NEAR(Frequency(*clip, 0), f.leftHz, f.leftHz * 0.01);
    EXPECT_NEAR(Frequency(*clip, 1), f.rightHz, f.rightHz * 0.01);
    // Written at half scale.
    EXPECT_NEAR(Peak(*clip, 0), 16384, 16384 * 0.05);
    EXPECT_EQ(clip->Name(), std::string(f.file).substr(0, std::string(f.file).rfind('.')));
}

INSTANTIATE_TEST_SUITE_P(Files, AudioFileLoaderTest,
                         ::testing::Values(Fixture{"tone440_44k_mono_s16.wav", 0.1, 440, 440},
                                           Fixture{"tone440_880_22k_stereo_u8.wav", 0.1, 440, 880},
                                           Fixture{"tone440_880_44k_stereo.ogg", 0.25, 440, 880}));

std::string WriteTemp(const std::string& name, const std::string& bytes) {
    std::string path = std::string(LUMIVALE_BINARY_DIR) + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string Head(const std::string& file, size_t bytes) {
    std::ifstream in(FIXTURES + file, std::ios::binary);
    // Zero-filled up front, so a fixture shorter than the requested count would leave zeros at the
    // end.
    std::string s(bytes, '\0');
    in.read(s.data(), static_cast<std::streamsize>(bytes));
    return s;
}

TEST(AudioFileLoaderErrors, ReportsMissingUnknownAndDamagedFiles) {
    AudioFileLoader loader;
    struct Case {
        std::string path, errorPart;
    };
    // The damaged files are written while this array is initialised, before the first Load.
    const Case cases[] = {
        {FIXTURES + "no such file.wav", "cannot open"},
        {WriteTemp("audio-not-sound.wav", "just some text, not a sound"), "neither"},
        {WriteTemp("audio-cut.wav", Head("tone440_44k_mono_s16.wav", 30)), "WAV"},
        {WriteTemp("audio-cut.ogg", Head("tone440_880_44k_stereo.ogg", 40)), "Vorbis"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(loader.Load(c.path, error), nullptr) << c.path;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.path << ": " << error;
    }
}

}  // namespace
}  // namespace platform
