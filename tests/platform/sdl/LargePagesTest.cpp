// SDL's allocations routed through the large-page allocator: every block keeps its contents and
// is freed by what made it, on both sides of the threshold.
#include "platform/sdl/LargePages.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace platform::sdl;

namespace {

// Sizes from this one up, itself included, are expected to count as large.
constexpr std::size_t kLarge = largepages::kThreshold;

// Probes one byte in every 4093 rather than all of them. The stride is just under 4096, so no 4
// KiB page inside the block goes unprobed, and the last byte is checked apart because the stride
// rarely lands on it. `bytes` must not be 0, or `bytes - 1` wraps.
bool Filled(const void* block, std::size_t bytes, unsigned char value) {
    const auto* p = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < bytes; i += 4093)
        if (p[i] != value) return false;
    return p[bytes - 1] == value;
}

TEST(LargePages, BlocksKeepTheirContentsAcrossTheThreshold) {
    struct Case {
        std::size_t from, to;
    };
    const Case cases[] = {{64, 128},                // small stays small
                          {kLarge, kLarge + 4096},  // large grows
                          {kLarge * 2, 100},        // large shrinks to small
                          {100, kLarge}};           // small grows: stays with SDL's allocator
    for (const Case& c : cases) {
        // The count is shared by the whole process, so each check is relative to its value here.
        const std::size_t before = largepages::LargeCount();
        void* block = largepages::Malloc(c.from);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(largepages::LargeCount(), before + (c.from >= kLarge ? 1 : 0));
        std::memset(block, 0x5a, c.from);
        void* moved = largepages::Realloc(block, c.to);
        ASSERT_NE(moved, nullptr);
        // Only the smaller of the two sizes has known contents: growing leaves the tail unset,
        // shrinking cuts it off.
        EXPECT_TRUE(Filled(moved, std::min(c.from, c.to), 0x5a)) << c.from << " -> " << c.to;
        // A block counts only if it was large before and after: 100 grown to kLarge adds nothing,
        // so size alone does not tell which allocator owns a block.
        EXPECT_EQ(largepages::LargeCount(), before + (c.from >= kLarge && c.to >= kLarge ? 1 : 0))
            << c.from << " -> " << c.to;
        largepages::Free(moved);
        EXPECT_EQ(largepages::LargeCount(), before);
    }
}

TEST(LargePages, LargeBlocksAreAlignedForHugePages) {
    void* block = largepages::Malloc(kLarge + 1);
    ASSERT_NE(block, nullptr);
    // 2 << 20 is 2 MiB; the odd size requested shows that alignment does not hang on a round
    // length.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (std::size_t{2} << 20), 0u);
    largepages::Free(block);
}

TEST(LargePages, CallocZeroesAndRefusesAnOverflowingCount) {
    void* block = largepages::Calloc(kLarge / 8, 8);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(Filled(block, kLarge, 0));
    largepages::Free(block);
    // With a 64-bit size_t the product wraps to SIZE_MAX - 3.
    EXPECT_EQ(largepages::Calloc(SIZE_MAX / 2, 4), nullptr);
    largepages::Free(nullptr);
}

TEST(LargePages, SdlSurfacesOfAFrameComeFromLargeBlocks) {
    UseLargePagesForPixels();
    const std::size_t before = largepages::LargeCount();
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(frame, nullptr);
    // The pixels take 1920 x 1080 x 4 = 8,294,400 bytes, the small surface's only 16,384.
    EXPECT_EQ(largepages::LargeCount(), before + 1);
    EXPECT_TRUE(Filled(frame->pixels, static_cast<std::size_t>(frame->pitch) * frame->h, 0));
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(largepages::LargeCount(), before + 1);
    SDL_FreeSurface(small);
    SDL_FreeSurface(frame);
    EXPECT_EQ(largepages::LargeCount(), before);
}

}  // namespace
