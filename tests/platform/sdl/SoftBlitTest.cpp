// The 1:1 blit against the per-pixel arithmetic it stands for, on both loops: groups of pixels
// with nothing visible, wholly opaque groups, mixed ones, and the odd pixels at a row's end.
#include "platform/sdl/SoftBlit.h"
#include "platform/sdl/WideLoops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace platform::sdl;

namespace {

constexpr int kH = 3;
// 21: two eight-pixel groups and five past them (the 256-bit loop's masked end; for the narrow
// loop one group of four and one left over); 5: only a masked end; 16: whole groups only.
constexpr int kWidths[] = {21, 5, 16};

int Scale256(int v) {
    return v + (v >> 7);
}

// Straight-alpha source over the view: colour times the tint, blended by the source alpha times
// the tint's alpha; the view's alpha gathers coverage.
uint32_t Expected(uint32_t s, uint32_t d, BlitTint t) {
    const int sa = Scale256(((s >> 24) * Scale256(t.a)) >> 8);
    auto mix = [sa](int c, int dc) { return dc + (((c - dc) * sa) >> 8); };
    auto ch = [](uint32_t px, int shift) { return static_cast<int>((px >> shift) & 255); };
    const int r = mix((ch(s, 16) * Scale256(t.r)) >> 8, ch(d, 16));
    const int g = mix((ch(s, 8) * Scale256(t.g)) >> 8, ch(d, 8));
    const int b = mix((ch(s, 0) * Scale256(t.b)) >> 8, ch(d, 0));
    const int a = mix(255, ch(d, 24));
    return static_cast<uint32_t>(a << 24 | r << 16 | g << 8 | b);
}

uint32_t Scramble(int i) {
    return static_cast<uint32_t>(i + 1) * 2654435761u;
}

// Row 0: every alpha mixed; row 1: eight transparent, eight opaque, then mixed; row 2: opaque.
std::vector<uint32_t> Source(int width, bool allOpaque) {
    std::vector<uint32_t> px(width * kH);
    for (int i = 0; i < width * kH; ++i) {
        const int x = i % width, y = i / width;
        uint32_t alpha = Scramble(i) >> 24;
        if (allOpaque || y == 2 || (y == 1 && x >= 8 && x < 16)) alpha = 255;
        if (!allOpaque && y == 1 && x < 8) alpha = 0;
        if (!allOpaque && y == 0 && x % 5 == 0) alpha = x % 10 == 0 ? 0 : 255;
        px[i] = alpha << 24 | (Scramble(i * 7) & 0xffffff);
    }
    return px;
}

TEST(SoftBlitTest, MatchesThePerPixelArithmetic) {
    const BlitTint tints[] = {{}, {200, 90, 40, 255}, {255, 255, 255, 128}, {30, 220, 160, 77}};
    for (bool wide : {true, false}) {
        AllowWideLoops(wide);
        for (const int width : kWidths)
            for (bool opaque : {false, true}) {
                const std::vector<uint32_t> src = Source(width, opaque);
                for (const BlitTint& tint : tints) {
                    SCOPED_TRACE(::testing::Message()
                                 << (wide ? "256-bit loop" : "four-pixel loop") << ", width "
                                 << width << (opaque ? ", opaque picture" : ", soft picture")
                                 << ", tint " << int{tint.r} << "," << int{tint.g} << ","
                                 << int{tint.b} << "," << int{tint.a});
                    // The view is wider than the picture: nothing right of it may change.
                    const int viewW = width + 3;
                    std::vector<uint32_t> view(viewW * kH);
                    for (int i = 0; i < viewW * kH; ++i) view[i] = Scramble(i * 13);
                    const std::vector<uint32_t> before = view;
                    SoftBlit(src.data(), width * 4, view.data(), viewW * 4, width, kH, tint,
                             opaque);
                    for (int y = 0; y < kH; ++y)
                        for (int x = 0; x < viewW; ++x) {
                            const int i = y * viewW + x;
                            const uint32_t want =
                                x < width ? Expected(src[y * width + x], before[i], tint)
                                          : before[i];
                            EXPECT_EQ(view[i], want) << "at " << x << "," << y;
                        }
                }
            }
    }
    AllowWideLoops(true);
}

}  // namespace
