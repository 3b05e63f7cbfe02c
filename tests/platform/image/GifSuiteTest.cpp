// The GIF decoder against two public test suites: every file of suite A against its .conf
// (frame count, delays under the game's rules, loop count, size, pixels) and every animation of
// suite B frame by frame against its PNGs, pixel for pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "platform/image/GifDecoder.h"
#include "platform/image/StillImageDecoder.h"

namespace {
namespace fs = std::filesystem;
using platform::DecodedImage;
using platform::GifDecoder;

const fs::path kSuiteA = fs::path(LUMIVALE_TESTDATA_DIR) / "gif-suite-a/test-suite";
const fs::path kSuiteB = fs::path(LUMIVALE_TESTDATA_DIR) / "gif-suite-b/gifs";

std::vector<std::uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

DecodedImage DecodeFile(const fs::path& p) {
    auto bytes = ReadAll(p);
    return GifDecoder::Decode(bytes.data(), bytes.size());
}

// Transparent pixels match whatever colour they carry; all others must match exactly.
bool SamePixel(std::uint32_t a, std::uint32_t b) {
    if ((a >> 24) == 0 && (b >> 24) == 0) return true;
    return a == b;
}

::testing::AssertionResult SamePixels(const std::vector<std::uint32_t>& got,
                                      const std::vector<std::uint32_t>& want, int width) {
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " pixels, want " << want.size();
    for (size_t i = 0; i < got.size(); ++i)
        if (!SamePixel(got[i], want[i]))
            return ::testing::AssertionFailure()
                   << "pixel (" << i % width << "," << i / width << ") is " << std::hex << got[i]
                   << ", want " << want[i];
    return ::testing::AssertionSuccess();
}

// One .conf file: [section] key = value lines.
using Ini = std::map<std::string, std::map<std::string, std::string>>;
Ini ReadIni(const fs::path& p) {
    Ini ini;
    std::ifstream in(p);
    std::string line, section;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        auto eq = line.find(" = ");
        if (eq == std::string::npos) {
            if (line.back() == '=') ini[section][line.substr(0, line.find(' '))] = "";
            continue;
        }
        ini[section][line.substr(0, eq)] = line.substr(eq + 3);
    }
    return ini;
}

std::vector<std::string> SplitFrames(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream ss(list);
    std::string item;
    while (std::getline(ss, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

std::vector<std::uint32_t> ReadRgba(const fs::path& p) {
    auto bytes = ReadAll(p);
    std::vector<std::uint32_t> out(bytes.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) {
        const std::uint8_t* px = bytes.data() + i * 4;
        out[i] = (std::uint32_t{px[3]} << 24) | (std::uint32_t{px[0]} << 16) |
                 (std::uint32_t{px[1]} << 8) | px[2];
    }
    return out;
}

std::vector<std::string> SuiteANames() {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(kSuiteA))
        if (entry.path().extension() == ".conf") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Files whose images the suite groups into fewer shown frames (an image without a delay of its
// own joins the frame next to it) while the game shows every image as a frame: which of our
// frames looks like each of the suite's frames. Delays are checked on the other files.
const std::map<std::string, std::vector<size_t>>& GroupedImages() {
    static const std::map<std::string, std::vector<size_t>> table = {
        {"animation-multi-image", {0, 2, 4, 6}},
        {"animation-multi-image-explicit-zero-delay", {0, 2, 4, 6}},
        {"dispose-restore-previous", {1, 2, 3, 4}},
        {"high-color", {3}},
        {"images-combine", {3}},
        {"images-overlap", {1}},
    };
    return table;
}

// Where the game's rules give another outcome than the suite's reference, and why.
struct Departure {
    size_t frames;  // 0: the failure contract
    const char* why;
};
const std::map<std::string, Departure>& Departures() {
    static const std::map<std::string, Departure> table = {
        {"no-data", {0, "a file without any image has no frame to show"}},
        {"max-codes",
         {0, "giflib stops at a full code table that is never cleared; the file is refused"}},
        {"plain-text", {1, "the text block is not drawn; the image after it is a frame"}},
        {"image-zero-width", {0, "the file ends inside the image's descriptor: no frame is whole"}},
        {"image-zero-height",
         {0, "the file ends inside the image's descriptor: no frame is whole"}},
        {"image-zero-size", {0, "the file ends inside the image's descriptor: no frame is whole"}},
    };
    return table;
}

// A canvas beyond the game's limit is refused whatever the suite expects of it.
bool BeyondLimit(Ini& conf) {
    return std::stoi(conf["config"]["width"]) > 4096 || std::stoi(conf["config"]["height"]) > 4096;
}

void ExpectFailureContract(const DecodedImage& image) {
    EXPECT_TRUE(image.frames.empty());
    EXPECT_EQ(image.loopCount, -1);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
}

TEST(GifSuiteA, EveryFileDecodesAsItsConfSaysUnderOurRules) {
    ASSERT_TRUE(fs::is_directory(kSuiteA)) << kSuiteA;
    engine::Log::SetEcho(false);
    std::vector<std::string> names = SuiteANames();
    ASSERT_GT(names.size(), 80u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Ini conf = ReadIni(kSuiteA / (name + ".conf"));
        auto& cfg = conf["config"];
        engine::Log::StartCapture();
        DecodedImage image = DecodeFile(kSuiteA / cfg["input"]);
        auto lines = engine::Log::Captured();
        engine::Log::StopCapture();
        SCOPED_TRACE(lines.empty() ? std::string("no log line") : lines.back());
        std::vector<std::string> frames = SplitFrames(cfg["frames"]);
        if (auto it = Departures().find(name); it != Departures().end()) {
            SCOPED_TRACE(it->second.why);
            if (it->second.frames == 0)
                ExpectFailureContract(image);
            else
                EXPECT_EQ(image.frames.size(), it->second.frames);
            continue;
        }
        if (frames.empty() ||
            BeyondLimit(conf)) {  // nothing to show, or refused: the failure contract
            ExpectFailureContract(image);
            continue;
        }
        EXPECT_EQ(image.width, std::stoi(cfg["width"]));
        EXPECT_EQ(image.height, std::stoi(cfg["height"]));
        // "infinite" is a stored count of 0; a file without the block also plays endlessly (0).
        EXPECT_EQ(image.loopCount,
                  cfg["loop-count"] == "infinite" ? 0 : std::stoi(cfg["loop-count"]));
        std::vector<size_t> shown(frames.size());
        for (size_t i = 0; i < shown.size(); ++i) shown[i] = i;
        if (auto it = GroupedImages().find(name); it != GroupedImages().end()) shown = it->second;
        if (!GroupedImages().count(name) && image.frames.size() != frames.size()) {
            ADD_FAILURE() << image.frames.size() << " frames, want " << frames.size();
            continue;
        }
        bool animated = frames.size() > 1 || cfg["loop-count"] != "0";
        for (size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE(frames[i]);
            auto& section = conf[frames[i]];
            const auto& got = image.frames.at(shown[i]);
            EXPECT_TRUE(SamePixels(got.argb, ReadRgba(kSuiteA / section["pixels"]), image.width));
            if (GroupedImages().count(name)) continue;
            if (section.count("delay")) {
                EXPECT_DOUBLE_EQ(got.delaySeconds,
                                 GifDecoder::DelayOf(std::stoi(section["delay"])));
            } else if (animated && name.find("zero-delays") != std::string::npos) {
                EXPECT_DOUBLE_EQ(got.delaySeconds, 0.1);  // a control block that says 0
            }
        }
    }
    engine::Log::SetEcho(true);
}

TEST(GifSuiteB, EveryAnimationMatchesItsFramesPixelForPixel) {
    ASSERT_TRUE(fs::is_directory(kSuiteB)) << kSuiteB;
    int files = 0;
    for (auto& entry : fs::directory_iterator(kSuiteB)) {
        if (entry.path().extension() != ".gif") continue;
        std::string stem = entry.path().stem().string();
        SCOPED_TRACE(stem);
        ++files;
        DecodedImage image = DecodeFile(entry.path());
        ASSERT_TRUE(image.Ok());
        size_t expected = 0;
        while (fs::exists(kSuiteB / "frames" / (stem + "-" + std::to_string(expected) + ".png")))
            ++expected;
        if (expected == 0) expected = 1;  // a still picture without frame files
        EXPECT_EQ(image.frames.size(), expected);
        for (size_t i = 0; i < image.frames.size(); ++i) {
            fs::path png = kSuiteB / "frames" / (stem + "-" + std::to_string(i) + ".png");
            if (!fs::exists(png)) continue;
            SCOPED_TRACE(png.filename().string());
            auto bytes = ReadAll(png);
            DecodedImage want = platform::StillImageDecoder::Decode(bytes.data(), bytes.size());
            ASSERT_TRUE(want.Ok());
            ASSERT_EQ(want.width, image.width);
            ASSERT_EQ(want.height, image.height);
            EXPECT_TRUE(SamePixels(image.frames[i].argb, want.frames[0].argb, image.width));
        }
    }
    EXPECT_EQ(files, 13);
}

}  // namespace
