// What a window sends of a new frame: the bands of rows and chunks of columns that changed since
// the frame before, joined across a few unchanged rows; the whole frame when asked or resized.
#include "platform/sdl/ChangedBands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::sdl::ChangedBands;
using platform::sdl::PixelRect;

namespace {

// A 300x40 frame with a padded pitch (the padding is never looked at).
struct Frame {
    static constexpr int kWidth = 300, kHeight = 40, kPitchPixels = 304;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kPitchPixels * kHeight, 0xff102030u);
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * kPitchPixels + x]; }
    const std::vector<PixelRect>& Send(ChangedBands& bands, bool whole = false) {
        return bands.Compare(pixels.data(), kPitchPixels * 4, kWidth, kHeight, whole);
    }
};

std::string Describe(const std::vector<PixelRect>& rects) {
    std::string out;
    for (const PixelRect& r : rects)
        out += "{" + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
               std::to_string(r.width) + "," + std::to_string(r.height) + "} ";
    return out;
}

TEST(ChangedBandsTest, SendsOnlyTheBandsThatChanged) {
    struct Pixel {
        int x, y;
    };
    struct Case {
        const char* name;
        std::vector<Pixel> changed;
        std::vector<PixelRect> sent;
        bool padding = false;  // also scribble past the row's last pixel
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one pixel", {{130, 5}}, {{128, 5, 128, 1}}},
        {"the last, narrower chunk", {{299, 39}}, {{256, 39, 44, 1}}},
        {"two rows a few apart join, widest span", {{0, 10}, {260, 16}}, {{0, 10, 300, 7}}},
        {"rows further apart stay apart", {{5, 10}, {5, 30}}, {{0, 10, 128, 1}, {0, 30, 128, 1}}},
        {"first and last row", {{200, 0}, {200, 39}}, {{128, 0, 128, 1}, {128, 39, 128, 1}}},
        {"padding only", {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame f;
        ChangedBands bands;
        ASSERT_EQ(f.Send(bands), (std::vector<PixelRect>{{0, 0, 300, 40}}));  // first: all of it
        for (const Pixel& p : c.changed) f.At(p.x, p.y) ^= 0x00000100u;
        if (c.padding) f.pixels[Frame::kPitchPixels - 1] = 7;
        const auto& sent = f.Send(bands);
        EXPECT_EQ(sent, c.sent) << Describe(sent);
        EXPECT_TRUE(f.Send(bands).empty());  // the same frame again: nothing
    }
}

TEST(ChangedBandsTest, WholeFrameWhenAskedOrResized) {
    Frame f;
    ChangedBands bands;
    f.Send(bands);
    EXPECT_EQ(f.Send(bands, true), (std::vector<PixelRect>{{0, 0, 300, 40}}));
    // A smaller frame over the same pixels: another size is always sent whole.
    const auto& smaller = bands.Compare(f.pixels.data(), Frame::kPitchPixels * 4, 200, 30, false);
    EXPECT_EQ(smaller, (std::vector<PixelRect>{{0, 0, 200, 30}}));
    EXPECT_TRUE(bands.Compare(f.pixels.data(), Frame::kPitchPixels * 4, 200, 30, false).empty());
}

TEST(ChangedBandsTest, SeesChangesThatKeepAChunksSumOrMoveItsPixels) {
    // Changes a weak checksum would miss: two pixels swapped, +1 here with -1 there, pixels moved.
    Frame f;
    f.At(10, 3) = 0xff000001u;
    f.At(11, 3) = 0xff000002u;
    ChangedBands bands;
    f.Send(bands);
    std::swap(f.At(10, 3), f.At(11, 3));
    EXPECT_EQ(f.Send(bands), (std::vector<PixelRect>{{0, 3, 128, 1}}));
    f.At(20, 3) += 1;
    f.At(21, 3) -= 1;
    EXPECT_EQ(f.Send(bands), (std::vector<PixelRect>{{0, 3, 128, 1}}));
    // Something moving along a row by whole words keeps the chunk's set of words.
    for (int x = 40; x < 44; ++x) f.At(x, 7) = 0xffabcdefu;
    f.Send(bands);
    for (int x = 40; x < 44; ++x) std::swap(f.At(x, 7), f.At(x + 8, 7));
    EXPECT_EQ(f.Send(bands), (std::vector<PixelRect>{{0, 7, 128, 1}}));
}

}  // namespace
