/*
 * Blends small coverage masks onto a 16 by 4 ARGB surface and compares single pixels with results
 * worked out by hand. The fixture refills the surface with one opaque colour before each test, so
 * a pixel that still holds 0xFF204060 was not changed. The cases cover the blend arithmetic, the
 * alpha written to the destination, and masks that start outside the surface.
 */
#include "platform/sdl/text/CoverageBlender.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

using platform::sdl::BlendColor;
using platform::sdl::CoverageBlender;

namespace {

class CoverageBlenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        Fill(0xFF204060u);
    }
    void TearDown() override { SDL_FreeSurface(surface); }
    void Fill(uint32_t argb) {
        for (int i = 0; i < 16 * 4; ++i) static_cast<uint32_t*>(surface->pixels)[i] = argb;
    }
    // Indexing by 16 per row relies on rows without padding: 16 pixels of 4 bytes.
    uint32_t At(int x, int y) const {
        return static_cast<const uint32_t*>(surface->pixels)[y * 16 + x];
    }
    SDL_Surface* surface = nullptr;
};

// A row of 13 pixels: the four-pixel steps and the tail give the same results.
TEST_F(CoverageBlenderTest, BlendsByCoverageTimesAlpha) {
    std::vector<uint8_t> cov = {0, 255, 128, 0, 0, 0, 0, 0, 255, 128, 64, 1, 255};
    CoverageBlender::Blend(surface, {0, 0, 16, 4}, 0, 1, cov.data(), 13, 1, {255, 255, 255, 255});
    EXPECT_EQ(At(0, 1), 0xFF204060u) << "no coverage, no change";
    EXPECT_EQ(At(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(At(8, 1), 0xFFFFFFFFu);
    EXPECT_EQ(At(12, 1), 0xFFFFFFFFu);
    // Half coverage: halfway from (0x20, 0x40, 0x60) to white, in the SIMD lanes and the tail
    // alike.
    EXPECT_EQ(At(2, 1), 0xFF90A0B0u);
    // For red, 0x20 is 32, and 32 + (255 - 32) * 128 / 255 rounds to 144, which is 0x90.
    EXPECT_EQ(At(9, 1), 0xFF90A0B0u);
    EXPECT_EQ(At(0, 0), 0xFF204060u) << "rows outside untouched";
}

TEST_F(CoverageBlenderTest, AlphaScalesAndDestinationAlphaAccumulates) {
    Fill(0x00000000u);  // transparent black, as a background the lights skip
    std::vector<uint8_t> cov(8, 255);
    CoverageBlender::Blend(surface, {0, 0, 16, 4}, 2, 2, cov.data(), 8, 1, {200, 100, 50, 128});
    uint32_t p = At(5, 2);
    // With full coverage the source weight is 128 / 255 and the empty background adds nothing, so
    // red becomes 200 * 128 / 255, about 100.
    EXPECT_EQ(p >> 24, 128u);
    EXPECT_EQ((p >> 16) & 255, 100u);
    EXPECT_EQ((p >> 8) & 255, 50u);
    EXPECT_EQ(p & 255, 25u);
}

TEST_F(CoverageBlenderTest, ClipsToTheRectangle) {
    std::vector<uint8_t> cov(6 * 3, 255);
    // The mask spans x from -2 to 3 and y from -1 to 1, so (3, 1) is the last pixel it can paint.
    CoverageBlender::Blend(surface, {0, 0, 4, 2}, -2, -1, cov.data(), 6, 3, {0, 0, 0, 255});
    EXPECT_EQ(At(3, 1), 0xFF000000u);
    EXPECT_EQ(At(4, 1), 0xFF204060u);
    EXPECT_EQ(At(0, 2), 0xFF204060u);
    CoverageBlender::Blend(surface, {0, 0, 16, 4}, 20, 20, cov.data(), 6, 3,
                           {0, 0, 0, 255});  // off the surface
}

}  // namespace
