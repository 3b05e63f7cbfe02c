#include "platform/sdl/SoftBlit.h"

#include <cstring>

#include "platform/sdl/PixelRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::sdl {
namespace {

// 0..255 to 0..256, so that 255 multiplies exactly by one.
inline int Scale256(int v) {
    return v + (v >> 7);
}

inline uint32_t BlendPixel(uint32_t s, uint32_t d, int mr, int mg, int mb, int ma) {
    int sa = Scale256((static_cast<int>(s >> 24) * ma) >> 8);
    auto mix = [sa](int c, int dc) { return dc + (((c - dc) * sa) >> 8); };
    int r = mix((static_cast<int>((s >> 16) & 255) * mr) >> 8, (d >> 16) & 255);
    int g = mix((static_cast<int>((s >> 8) & 255) * mg) >> 8, (d >> 8) & 255);
    int b = mix((static_cast<int>(s & 255) * mb) >> 8, d & 255);
    int a = mix(255, d >> 24);
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
           (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

}  // namespace

void SoftBlit(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int width, int height,
              BlitTint tint, bool opaque) {
    if (width <= 0 || height <= 0 || tint.a == 0) return;
    auto srcRow = [&](int y) { return PixelRow(src, srcPitch, y); };
    auto dstRow = [&](int y) { return PixelRow(dst, dstPitch, y); };
    bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    if (opaque && white && tint.a == 255) {
        for (int y = 0; y < height; ++y)
            std::memcpy(dstRow(y), srcRow(y), static_cast<size_t>(width) * 4);
        return;
    }
    const int mr = Scale256(tint.r), mg = Scale256(tint.g), mb = Scale256(tint.b),
              ma = Scale256(tint.a);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Lanes are B, G, R, A per pixel. The colour multiplier has 0 for alpha: that lane becomes 255.
    const __m128i mod = _mm_set_epi16(0, mr, mg, mb, 0, mr, mg, mb);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i alphaMod = _mm_set1_epi16(static_cast<short>(ma));
    auto blend2 = [&](__m128i s, __m128i d) {
        // Source colour times the multiplier; (s << 8) * m >> 16 = s * m >> 8.
        __m128i c = _mm_or_si128(_mm_mulhi_epu16(_mm_slli_epi16(s, 8), mod), alphaLane);
        // Source alpha times the alpha multiplier, on every lane of its pixel, scaled to 0..256.
        __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        sa = _mm_srli_epi16(_mm_mullo_epi16(sa, alphaMod), 8);
        sa = _mm_add_epi16(sa, _mm_srli_epi16(sa, 7));
        // d + (c - d) * sa / 256, with both factors pre-shifted so the signed high multiply is
        // exact.
        __m128i diff = _mm_slli_epi16(_mm_sub_epi16(c, d), 7);
        return _mm_add_epi16(d, _mm_mulhi_epi16(diff, _mm_slli_epi16(sa, 1)));
    };
#endif
    // Opaque and not faded (backdrops, floors): what is behind is covered, so it is not read.
    const bool covers = opaque && tint.a == 255;
    for (int y = 0; y < height; ++y) {
        const uint32_t* s = srcRow(y);
        uint32_t* d = dstRow(y);
        int x = 0;
#if defined(__SSE2__)
        if (covers) {
            for (; x + 4 <= width; x += 4) {
                __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
                auto tinted = [&](__m128i v) {
                    return _mm_or_si128(_mm_mulhi_epu16(_mm_slli_epi16(v, 8), mod), alphaLane);
                };
                __m128i lo = tinted(_mm_unpacklo_epi8(sp, zero)),
                        hi = tinted(_mm_unpackhi_epi8(sp, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
            }
        }
        for (; x + 4 <= width; x += 4) {
            __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            __m128i lo = blend2(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
            __m128i hi = blend2(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < width; ++x) d[x] = BlendPixel(s[x], d[x], mr, mg, mb, ma);
    }
}

}  // namespace platform::sdl
