// The generated songs: lengths, tempos, density, notes that sit on sounds, same bytes each time.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "ChartFixtures.h"

namespace rhythm {
namespace {

using testing::SongDir;
using testing::StageChart;

// Reads the whole file unchanged; one that cannot be opened gives an empty vector, not an error.
std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Mono samples of a 48 kHz 16-bit stereo WAV written by songgen (44-byte header).
std::vector<float> ReadMono(const std::string& path) {
    const auto bytes = ReadBytes(path);
    EXPECT_GT(bytes.size(), 44u);
    // Four bytes make one stereo frame, two for each channel.
    std::vector<float> mono((bytes.size() - 44) / 4);
    for (size_t i = 0; i < mono.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + 44 + 4 * i);
        // The low byte comes first. The cast restores the sign: bytes FF FF give 65535, which
        // becomes -1.
        const int16_t l = static_cast<int16_t>(p[0] | (p[1] << 8));
        const int16_t r = static_cast<int16_t>(p[2] | (p[3] << 8));
        // Dividing the sum by 65536 averages the channels and scales to -1..1 in one step: two
        // samples of 16384 give 32768 / 65536 = 0.5.
        mono[i] = (l + r) / 65536.0f;
    }
    return mono;
}

// Energy of the sample-to-sample differences: attacks stand out, the kick's long boom does not.
double AttackEnergy(const std::vector<float>& s, int64_t from, int64_t count) {
    double e = 0;
    // Each difference needs the sample before it, so the loop starts at 1 at the earliest. A range
    // that reaches past either end of the song is cut short, not read out of bounds.
    for (int64_t i = std::max<int64_t>(1, from);
         i < from + count && i < static_cast<int64_t>(s.size()); ++i) {
        const double d = s[static_cast<size_t>(i)] - s[static_cast<size_t>(i - 1)];
        e += d * d;
    }
    return e;
}

TEST(SongFiles, EachStageHasItsOwnTempoLengthAndRisingDensity) {
    std::set<int> tempos;
    // Zero lets stage 1 pass with any notes at all. After that each stage needs over 1.2 times the
    // density before it: 2 notes a second would call for more than 2.4 next.
    double previousDensity = 0;
    for (int stage = 1; stage <= 3; ++stage) {
        const Chart c = StageChart(stage);
        SCOPED_TRACE(stage);
        EXPECT_EQ(c.stage, stage);
        tempos.insert(c.tempo);
        EXPECT_GE(c.length, stage == 3 ? 100.0 : 70.0);
        const double density = c.notes.size() / c.length;
        EXPECT_GT(density, previousDensity * 1.2);
        previousDensity = density;
        for (const auto& n : c.notes) {
            EXPECT_GE(n.lane, 0);
            EXPECT_LT(n.lane, kLaneCount);
            EXPECT_LE(n.endTime, c.length);
        }
        std::set<NoteType> types;
        for (const auto& n : c.notes) types.insert(n.type);
        EXPECT_EQ(types.size(), 3u) << "taps, long notes and swipes in every stage";
    }
    // A set drops duplicates, so three entries mean that no two stages share a tempo.
    EXPECT_EQ(tempos.size(), 3u);
}

TEST(SongFiles, StageThreeClimaxStartsAfterSixtyFiveSeconds) {
    const Chart c = StageChart(3);
    const ChartSection* climax = nullptr;
    for (const auto& s : c.sections)
        if (s.name == "climax") climax = &s;
    ASSERT_NE(climax, nullptr);
    EXPECT_GT(climax->time, 65.0);
    EXPECT_LT(climax->time, 67.0);
    // The climax is the densest stretch of the song.
    int before = 0, after = 0;
    for (const auto& n : c.notes) (n.time < climax->time ? before : after)++;
    // The two parts differ in length, so notes per second are compared, not the plain counts.
    EXPECT_GT(after / (c.length - climax->time), before / climax->time);
}

TEST(SongFiles, EveryNoteStartsOnASoundOnset) {
    for (int stage = 1; stage <= 3; ++stage) {
        const Chart c = StageChart(stage);
        const auto samples = ReadMono(SongDir() + "/" + c.audioFile);
        // The recording must cover the chart; one sample of slack allows for rounding of the
        // length.
        ASSERT_GE(samples.size(), static_cast<size_t>(c.length * 48000) - 1);
        int onsets = 0;
        for (const auto& n : c.notes) {
            // Rounds to the nearest sample. The 384 samples used below are 8 ms at 48 kHz.
            const int64_t at = std::llround(n.time * 48000);
            // An attack: the 8 ms after the note are brighter than the 8 ms before it.
            if (AttackEnergy(samples, at, 384) > 1.2 * AttackEnergy(samples, at - 384, 384))
                ++onsets;
        }
        // Two notes in a hundred may fail, for instance where a loud sound just before the note
        // hides its attack: 300 notes need 294 onsets.
        EXPECT_GE(onsets, static_cast<int>(c.notes.size() * 0.98)) << "stage " << stage;
    }
}

TEST(SongFiles, GeneratorGivesTheSameBytesAgain) {
    const std::string tool = std::string(LUMIVALE_BINARY_DIR) + "/tools/songgen/songgen";
    // The process id in the name keeps test runs at the same time out of each other's output.
    const auto out =
        std::filesystem::temp_directory_path() / ("songgen-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(out);
    // The tool takes the output directory first and then the song sources, all three in one run.
    std::string command = tool + " " + out.string();
    for (int stage = 1; stage <= 3; ++stage)
        command += " " + std::string(LUMIVALE_ASSET_DIR) + "/songs/stage" + std::to_string(stage) +
                   ".song";
    ASSERT_EQ(std::system((command + " > /dev/null").c_str()), 0);
    for (int stage = 1; stage <= 3; ++stage) {
        for (const std::string ext : {".wav", ".chart.json"}) {
            const std::string name = "stage" + std::to_string(stage) + ext;
            // Compared with == inside EXPECT_TRUE, so a mismatch prints the file's name and not
            // the contents of two whole recordings.
            EXPECT_TRUE(ReadBytes((out / name).string()) == ReadBytes(SongDir() + "/" + name))
                << name;
        }
    }
    std::filesystem::remove_all(out);
}

}  // namespace
}  // namespace rhythm
