#include "platform/sdl/text/CoverageBlender.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform::sdl {

namespace {
// x / 255 rounded, exact for x in [0, 255 * 255].
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// One pixel: every channel becomes (colour * a + destination * (255 - a)) / 255, rounded; the
// alpha channel blends as a colour of 255. Coverage 0 leaves the pixel exactly as it was.
inline uint32_t BlendPixel(uint32_t d, uint32_t cov, uint32_t srcRB, uint32_t srcAG,
                           uint32_t alpha) {
    uint32_t a = alpha == 255 ? cov : Div255(cov * alpha);
    uint32_t inv = 255 - a;
    // Two channels per multiply: red with blue, alpha with green.
    uint32_t rb = srcRB * a + (d & 0x00FF00FFu) * inv + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = srcAG * a + ((d >> 8) & 0x00FF00FFu) * inv + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return ag | rb;
}

#ifdef __SSE2__
// (x + 128 + ((x + 128) >> 8)) >> 8 per 16-bit lane: x / 255 rounded, as Div255.
inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels' channels (16-bit lanes) blended with their coverage `a` (spread over each pixel's
// lanes).
inline __m128i BlendLanes(__m128i dst, __m128i src, __m128i a) {
    __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // src * a + dst * inv <= 255 * 255: no 16-bit lane overflows, and neither does Div255x8.
    return Div255x8(_mm_add_epi16(_mm_mullo_epi16(src, a), _mm_mullo_epi16(dst, inv)));
}
#endif

// One row of `count` pixels. Four at a time with SSE2 (every x86-64 has it): this loop is most of
// a text frame's cost, and SDL's own modulated copies are several times slower.
void BlendRow(uint32_t* dst, const uint8_t* cov, int count, BlendColor color) {
    const uint32_t srcRB = (uint32_t{color.r} << 16) | color.b;
    const uint32_t srcAG = (uint32_t{255} << 16) | color.g;
    const uint32_t alpha = color.a;
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    // Lanes in memory order of two ARGB8888 pixels: blue, green, red, alpha.
    const __m128i src =
        _mm_set_epi16(255, color.r, color.g, color.b, 255, color.r, color.g, color.b);
    const __m128i alphaLanes = _mm_set1_epi16(static_cast<short>(alpha));
    for (; i + 4 <= count; i += 4) {
        uint32_t four;
        std::memcpy(&four, cov + i, 4);
        if (four == 0) continue;  // common between strokes
        __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
        if (alpha != 255) a = Div255x8(_mm_mullo_epi16(a, alphaLanes));
        __m128i pairs = _mm_unpacklo_epi16(a, a);  // a0 a0 a1 a1 a2 a2 a3 a3
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = BlendLanes(_mm_unpacklo_epi8(d, zero), src, _mm_unpacklo_epi32(pairs, pairs));
        __m128i hi = BlendLanes(_mm_unpackhi_epi8(d, zero), src, _mm_unpackhi_epi32(pairs, pairs));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i)
        if (cov[i]) dst[i] = BlendPixel(dst[i], cov[i], srcRB, srcAG, alpha);
}

}  // namespace

bool CoverageBlender::Supports(const SDL_Surface* surface) {
    if (!surface || !surface->pixels) return false;
    Uint32 f = surface->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_XRGB8888;
}

void CoverageBlender::Blend(SDL_Surface* surface, const PixelRect& clip, int x, int y,
                            const uint8_t* coverage, int w, int h, BlendColor color) {
    int x0 = std::max(x, clip.x), y0 = std::max(y, clip.y);
    int x1 = std::min(x + w, clip.x + clip.w), y1 = std::min(y + h, clip.y + clip.h);
    if (x0 >= x1 || y0 >= y1 || color.a == 0) return;
    for (int py = y0; py < y1; ++py) {
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                py * surface->pitch);
        BlendRow(dst + x0, coverage + (py - y) * w + (x0 - x), x1 - x0, color);
    }
}

}  // namespace platform::sdl
