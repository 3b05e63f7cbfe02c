// The GIF decoder's contract on hostile input: limits refused before the memory is taken,
// truncated files keeping their whole frames, garbage giving the failure contract.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/core/Log.h"
#include "platform/image/GifDecoder.h"
#include "platform/image/StillImageDecoder.h"
#include "support/GifBytes.h"

namespace {
using platform::DecodedImage;
using platform::GifDecoder;
using Bytes = testsupport::GifBytes;
using testsupport::AddImage;
using testsupport::GifHeader;

DecodedImage Decode(const Bytes& b, platform::ImageLimits limits = {}) {
    return GifDecoder::Decode(b.data(), b.size(), limits);
}

// What a caller gets when nothing could be decoded. The loop count is -1 because 0 is a valid
// answer, for a picture without a looping block.
void ExpectFailureContract(const DecodedImage& image) {
    EXPECT_TRUE(image.frames.empty());
    EXPECT_EQ(image.loopCount, -1);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
}

class GifDecoderTest : public ::testing::Test {
protected:
    // The tests provoke errors on purpose, so the log is captured for counting and kept off the
    // console.
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::StartCapture();
    }
    void TearDown() override {
        engine::Log::StopCapture();
        engine::Log::SetEcho(true);
    }
    // Counts since the latest StartCapture; the limits and garbage tests call that again for each
    // input, so that each is judged alone.
    static size_t ErrorLines() {
        size_t n = 0;
        for (auto& line : engine::Log::Captured())
            if (line.rfind("error:", 0) == 0) ++n;
        return n;
    }
};

TEST_F(GifDecoderTest, DelaysFollowTheControlBlockInHundredths) {
    struct Case {
        int hundredths;
        double seconds;
    };
    // 0 and negative values become 0.1 s, but 1 stays 0.01; 65535 is the largest a 16-bit delay
    // field can hold.
    for (Case c : {Case{12, 0.12}, Case{1, 0.01}, Case{0, 0.1}, Case{-5, 0.1}, Case{65535, 655.35}})
        EXPECT_DOUBLE_EQ(GifDecoder::DelayOf(c.hundredths), c.seconds) << c.hundredths;
    Bytes b = GifHeader(1, 1);
    AddImage(b, 1, 1, 12);
    AddImage(b, 1, 1, 0);
    // No delay is given here, and the frame gets 1/60 s, unlike the explicit 0 above, which
    // becomes 0.1 s.
    AddImage(b, 1, 1);
    b.push_back(0x3B);
    DecodedImage image = Decode(b);
    ASSERT_EQ(image.frames.size(), 3u);
    EXPECT_DOUBLE_EQ(image.frames[0].delaySeconds, 0.12);
    EXPECT_DOUBLE_EQ(image.frames[1].delaySeconds, 0.1);
    EXPECT_DOUBLE_EQ(image.frames[2].delaySeconds, 1.0 / 60);
    EXPECT_EQ(image.frames[0].argb, std::vector<std::uint32_t>{0xFFFFFFFFu});
    EXPECT_EQ(image.loopCount, 0);  // no looping block
}

TEST_F(GifDecoderTest, PicturesBeyondTheLimitsAreRefusedWithOneLogLine) {
    struct Case {
        const char* what;
        Bytes bytes;
        platform::ImageLimits limits;
    };
    std::vector<Case> cases;
    {
        // 4097 is one over the limit. The picture is only one pixel high and far below the byte
        // budget, so the side length must be the cause.
        Bytes b = GifHeader(4097, 1);
        AddImage(b, 1, 1);
        cases.push_back({"canvas wider than 4096", b, {}});
    }
    {
        Bytes b = GifHeader(1, 4097);
        AddImage(b, 1, 1);
        cases.push_back({"canvas taller than 4096", b, {}});
    }
    {
        Bytes b = GifHeader(1, 1);
        AddImage(b, 65535, 65535);  // decoding it would mean 4 G pixels
        cases.push_back({"frame rectangle far beyond the budget", b, {}});
    }
    {
        Bytes b = GifHeader(512, 512);  // 1 MiB a frame
        AddImage(b, 1, 1);
        AddImage(b, 1, 1);
        b.push_back(0x3B);
        // The first 512 x 512 frame, at 4 bytes a pixel, fills the 1 MiB exactly, so the second
        // must break it. The whole picture is then refused, the good first frame included.
        platform::ImageLimits oneMiB;
        oneMiB.maxBytes = 1 << 20;
        cases.push_back({"frames that together pass the budget", b, oneMiB});
    }
    {
        Bytes b = GifHeader(2048, 2048);
        AddImage(b, 1, 1);
        platform::ImageLimits small;
        // 2048 x 2048 x 4 is 16 MiB, twice this budget, while both sides are within 4096, so only
        // the byte limit can refuse it.
        small.maxBytes = 8 << 20;
        cases.push_back({"canvas alone beyond the budget", b, small});
    }
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::StartCapture();
        ExpectFailureContract(Decode(c.bytes, c.limits));
        EXPECT_EQ(ErrorLines(), 1u);
    }
}

TEST_F(GifDecoderTest, GarbageGivesTheFailureContract) {
    // The fixed seed gives the same noise on every run, so the traced index names a reproducible
    // input.
    std::mt19937 rng(7);
    // Empty, cut in the signature, signature only, a canvas without area, and a canvas without an
    // image.
    std::vector<Bytes> inputs = {
        {}, {'G', 'I', 'F'}, {'G', 'I', 'F', '8', '9', 'a'}, GifHeader(0, 0), GifHeader(3, 3)};
    for (int i = 0; i < 50; ++i) {
        Bytes noise(static_cast<size_t>(rng() % 200));
        for (auto& byte : noise) byte = static_cast<std::uint8_t>(rng());
        // Every second input gets a valid signature and a 4 x 4 canvas in front, so the noise gets
        // past the header and reaches the block parsing.
        if (i % 2)
            noise.insert(noise.begin(), {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0x80, 0, 0});
        inputs.push_back(noise);
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        engine::Log::StartCapture();
        DecodedImage image = Decode(inputs[i]);
        if (image.Ok()) {  // noise that happens to hold a frame is fine, as long as it is sane
            EXPECT_EQ(image.frames[0].argb.size(), static_cast<size_t>(image.width) * image.height);
            continue;
        }
        ExpectFailureContract(image);
        EXPECT_EQ(ErrorLines(), 1u);
    }
}

TEST_F(GifDecoderTest, EveryTruncationKeepsTheFramesThatDecodedWhole) {
    auto path = std::filesystem::path(LUMIVALE_TESTDATA_DIR) /
                "gif-suite-b/gifs/animated_transparent_frame_restoreprev_loop.gif";
    std::ifstream in(path, std::ios::binary);
    Bytes whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(whole.size(), 100u);
    DecodedImage full = Decode(whole);
    ASSERT_EQ(full.frames.size(), 4u);
    size_t previous = 0;
    for (size_t n = 0; n < whole.size(); ++n) {
        // The first n bytes, from an empty file to all but the last byte. As n grows the frame
        // count may rise but not fall, and a frame once present must equal the one in the full
        // decode.
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        DecodedImage image = Decode(cut);
        ASSERT_GE(image.frames.size(), previous) << n;
        ASSERT_LE(image.frames.size(), full.frames.size()) << n;
        for (size_t f = 0; f < image.frames.size(); ++f) {
            ASSERT_EQ(image.frames[f].argb, full.frames[f].argb) << n;
        }
        if (image.frames.empty()) {
            EXPECT_EQ(image.loopCount, -1) << n;
        }
        previous = image.frames.size();
    }
    EXPECT_EQ(previous, full.frames.size());  // the last cut only loses the trailer
}

TEST_F(GifDecoderTest, DamagedCopiesOfRealFilesDecodeSanelyOrFailByTheContract) {
    std::mt19937 rng(2024);
    auto dir = std::filesystem::path(LUMIVALE_TESTDATA_DIR) / "gif-suite-b/gifs";
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".gif") continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        Bytes original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (int round = 0; round < 300; ++round) {
            Bytes damaged = original;
            // 1 to 8 bytes are overwritten. Positions may repeat and a new byte may equal the old
            // one, so a copy can come out barely changed or not at all.
            for (int flips = 1 + static_cast<int>(rng() % 8); flips > 0; --flips)
                damaged[rng() % damaged.size()] = static_cast<std::uint8_t>(rng());
            DecodedImage image = Decode(damaged);
            SCOPED_TRACE(entry.path().filename().string() + " round " + std::to_string(round));
            if (!image.Ok()) {
                ExpectFailureContract(image);
                continue;
            }
            ASSERT_GT(image.width, 0);
            ASSERT_GE(image.loopCount, 0);
            for (auto& frame : image.frames)
                ASSERT_EQ(frame.argb.size(), static_cast<size_t>(image.width) * image.height);
        }
    }
    // Guards against an incomplete suite, since an empty folder would pass the loop without a
    // single check. Adding a GIF to the folder means raising this number.
    EXPECT_EQ(files, 13);
}

TEST_F(GifDecoderTest, StillPicturesAreSizedFromTheirHeaderBeforeDecoding) {
    // A PNG header claiming 5000 x 10 with nothing behind it: refused without decoding.
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                 'I',  'H', 'D', 'R', 0,    0,    0x13, 0x88, 0, 0, 0, 10};
    // PNG stores sizes big-endian: 0x13, 0x88 is 19 x 256 + 136 = 5000, over the limit of 4096.
    // The bytes end right after the height, so the size must be known from these 24 alone.
    auto size = platform::StillImageDecoder::HeaderSize(png.data(), png.size());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 5000);
    EXPECT_EQ(size->height, 10);
    ExpectFailureContract(platform::StillImageDecoder::Decode(png.data(), png.size()));
    EXPECT_EQ(ErrorLines(), 1u);

    Bytes gif = GifHeader(1, 1);
    ExpectFailureContract(
        platform::StillImageDecoder::Decode(gif.data(), gif.size()));  // not PNG or JPEG

    auto file = std::filesystem::path(LUMIVALE_ASSET_DIR) / "test/halves.png";
    std::ifstream in(file, std::ios::binary);
    Bytes real{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    DecodedImage image = platform::StillImageDecoder::Decode(real.data(), real.size());
    ASSERT_TRUE(image.Ok());
    EXPECT_EQ(image.loopCount, 1);
    EXPECT_DOUBLE_EQ(image.frames[0].delaySeconds, 1.0);
    EXPECT_EQ(image.frames[0].argb.size(), static_cast<size_t>(image.width) * image.height);

    std::mt19937 rng(99);
    // As with the GIFs, a damaged copy may decode to a frame that fits its stated size or fail by
    // the contract, with nothing in between.
    for (int round = 0; round < 300; ++round) {
        Bytes damaged = real;
        for (int flips = 1 + static_cast<int>(rng() % 6); flips > 0; --flips)
            damaged[rng() % damaged.size()] = static_cast<std::uint8_t>(rng());
        DecodedImage still = platform::StillImageDecoder::Decode(damaged.data(), damaged.size());
        if (!still.Ok()) {
            ExpectFailureContract(still);
            continue;
        }
        ASSERT_EQ(still.frames[0].argb.size(), static_cast<size_t>(still.width) * still.height)
            << round;
    }
}

}  // namespace
