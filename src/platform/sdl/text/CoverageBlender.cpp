#include "platform/sdl/text/CoverageBlender.h"

#include <SDL.h>

#include <algorithm>

namespace platform::sdl {

namespace {
// x / 255 rounded, exact for x in [0, 255 * 255].
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// One row. The build's -O2 does not vectorise loops; this one is most of a text frame's cost, and
// vectorised it runs several times faster.
__attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic"))) void BlendRow(
    uint32_t* __restrict dst, const uint8_t* __restrict src, int count, uint32_t srcRB, uint32_t srcAG,
    uint32_t alpha) {
    // Two channels per multiply: red with blue, and alpha (blended as a colour of 255) with green.
    // Branch-free; coverage 0 leaves the pixel exactly as it was.
    for (int i = 0; i < count; ++i) {
        uint32_t a = Div255(src[i] * alpha);
        uint32_t inv = 255 - a;
        uint32_t d = dst[i];
        uint32_t rb = srcRB * a + (d & 0x00FF00FFu) * inv + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        uint32_t ag = srcAG * a + ((d >> 8) & 0x00FF00FFu) * inv + 0x00800080u;
        ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
        dst[i] = ag | rb;
    }
}

}  // namespace

bool CoverageBlender::Supports(const SDL_Surface* surface) {
    if (!surface || !surface->pixels) return false;
    Uint32 f = surface->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_XRGB8888;
}

void CoverageBlender::Blend(SDL_Surface* surface, const PixelRect& clip, int x, int y, const uint8_t* coverage, int w,
                            int h, BlendColor color) {
    int x0 = std::max(x, clip.x), y0 = std::max(y, clip.y);
    int x1 = std::min(x + w, clip.x + clip.w), y1 = std::min(y + h, clip.y + clip.h);
    if (x0 >= x1 || y0 >= y1 || color.a == 0) return;
    const uint32_t srcRB = (uint32_t{color.r} << 16) | color.b;
    const uint32_t srcAG = (uint32_t{255} << 16) | color.g;
    for (int py = y0; py < y1; ++py) {
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + py * surface->pitch);
        BlendRow(dst + x0, coverage + (py - y) * w + (x0 - x), x1 - x0, srcRB, srcAG, color.a);
    }
}

}  // namespace platform::sdl
