#include "platform/sdl/WorldUpscale.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/sdl/LightMap.h"
#include "platform/sdl/PixelRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace platform::sdl {
namespace {

// The average of a and b per byte, rounded up (as the vector average does), all four at once.
inline uint32_t Average(uint32_t a, uint32_t b) {
    return (a | b) - (((a ^ b) & 0xfefefefeu) >> 1);
}

// Three quarters of a and a quarter of b, per byte (rounding as twice-averaged bytes do).
inline uint32_t Mix31(uint32_t a, uint32_t b) {
    return Average(a, Average(a, b));
}

#if defined(__x86_64__) && defined(__GNUC__)
#define LUMIVALE_UPSCALE_AVX2 1
// Eight pixels at a time with 256-bit registers where the processor has them (checked once at run
// time); both return where they stopped.
__attribute__((target("avx2"))) int MixRowsAvx2(const uint32_t* nearRow, const uint32_t* farRow,
                                                int width, uint32_t* out) {
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m256i n = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(nearRow + x));
        __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(farRow + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_avg_epu8(n, _mm256_avg_epu8(n, f)));
    }
    return x;
}

// From pixel i while pixel i + 8 can be read; the unpacks interleave within 128-bit
// lanes, so the halves are swapped into view order.
__attribute__((target("avx2"))) int DoubleRowAvx2(const uint32_t* s, int width, int i,
                                                  uint32_t* out) {
    const bool aligned = (reinterpret_cast<uintptr_t>(out + 2 * i) & 31) == 0;
    for (; i + 8 <= width; i += 8) {
        __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i - 1));
        __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 1));
        __m256i even = _mm256_avg_epu8(c, _mm256_avg_epu8(c, l)),
                odd = _mm256_avg_epu8(c, _mm256_avg_epu8(c, r));
        __m256i lo = _mm256_unpacklo_epi32(even, odd), hi = _mm256_unpackhi_epi32(even, odd);
        __m256i first = _mm256_permute2x128_si256(lo, hi, 0x20),
                second = _mm256_permute2x128_si256(lo, hi, 0x31);
        auto* to = reinterpret_cast<__m256i*>(out + 2 * i);
        if (aligned) {
            _mm256_stream_si256(to, first);
            _mm256_stream_si256(to + 1, second);
        } else {
            _mm256_storeu_si256(to, first);
            _mm256_storeu_si256(to + 1, second);
        }
    }
    return i;
}

bool gAvx2Allowed = true;

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && gAvx2Allowed;
}
#endif

// A row of `width` pixels three quarters `nearRow` and a quarter `farRow`.
void MixRows(const uint32_t* nearRow, const uint32_t* farRow, int width, uint32_t* out) {
    int x = 0;
#if defined(LUMIVALE_UPSCALE_AVX2)
    if (HasAvx2()) x = MixRowsAvx2(nearRow, farRow, width, out);
#endif
#if defined(__SSE2__)
    for (; x + 4 <= width; x += 4) {
        __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(nearRow + x));
        __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(farRow + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_avg_epu8(n, _mm_avg_epu8(n, f)));
    }
#endif
    for (; x < width; ++x) out[x] = Mix31(nearRow[x], farRow[x]);
}

// View pixels 2i and 2i + 1 of a row doubled in width: 3/4 of i and 1/4 of i - 1, then 3/4 of i
// and 1/4 of i + 1.
inline void DoubleOne(const uint32_t* s, int i, uint32_t* out) {
    out[2 * i] = Mix31(s[i], s[i - 1]);
    out[2 * i + 1] = Mix31(s[i], s[i + 1]);
}

// A row doubled in width into the view; s[-1] and s[width] repeat the row's edge pixels, so the
// edges need no case of their own. The view is written once and read again only after many more
// rows, so its stores bypass the caches where the row is aligned for it: single pixels first up
// to the alignment (a few at most), then whole vectors.
void DoubleRow(const uint32_t* s, int width, uint32_t* out) {
    int i = 0;
    for (; i < width && i < 4 && (reinterpret_cast<uintptr_t>(out + 2 * i) & 31); ++i)
        DoubleOne(s, i, out);
#if defined(LUMIVALE_UPSCALE_AVX2)
    if (HasAvx2()) i = DoubleRowAvx2(s, width, i, out);
#endif
#if defined(__SSE2__)
    const bool aligned = (reinterpret_cast<uintptr_t>(out + 2 * i) & 15) == 0;
    for (; i + 4 <= width; i += 4) {
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i - 1));
        __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 1));
        __m128i even = _mm_avg_epu8(c, _mm_avg_epu8(c, l)),
                odd = _mm_avg_epu8(c, _mm_avg_epu8(c, r));
        auto* to = reinterpret_cast<__m128i*>(out + 2 * i);
        if (aligned) {
            _mm_stream_si128(to, _mm_unpacklo_epi32(even, odd));
            _mm_stream_si128(to + 1, _mm_unpackhi_epi32(even, odd));
        } else {
            _mm_storeu_si128(to, _mm_unpacklo_epi32(even, odd));
            _mm_storeu_si128(to + 1, _mm_unpackhi_epi32(even, odd));
        }
    }
#endif
    for (; i < width; ++i) DoubleOne(s, i, out);
}

}  // namespace

void UpscaleDouble(const uint32_t* src, int srcPitch, int width, int height, uint32_t* dst,
                   int dstPitch, const LightMap* light) {
    if (width <= 0 || height <= 0) return;
    // Each world row is lit once (into a ring of three: the one above, this one, the one below),
    // then every view row is mixed vertically at the world's width and doubled in width.
    thread_local std::vector<uint32_t> buffer;
    buffer.resize(static_cast<size_t>(width) * 4 + 2);
    uint32_t* mixed = buffer.data() + 3 * static_cast<size_t>(width) + 1;  // edges repeated
    auto mix = [&](const uint32_t* nearRow, const uint32_t* farRow, uint32_t* out) {
        MixRows(nearRow, farRow, width, mixed);
        mixed[-1] = mixed[0];
        mixed[width] = mixed[width - 1];
        DoubleRow(mixed, width, out);
    };
    auto prepared = [&](int y) -> const uint32_t* {
        const uint32_t* row = PixelRow(src, srcPitch, std::clamp(y, 0, height - 1));
        if (!light) return row;
        uint32_t* lit = buffer.data() + static_cast<size_t>(width) * ((y + 3) % 3);
        light->ApplyRow(row, lit, std::clamp(y, 0, height - 1), width);
        return lit;
    };
    const uint32_t* above = prepared(0);
    const uint32_t* here = above;
    const uint32_t* below = height > 1 ? prepared(1) : here;
    for (int y = 0; y < height; ++y) {
        mix(here, above, PixelRow(dst, dstPitch, 2 * y));
        mix(here, below, PixelRow(dst, dstPitch, 2 * y + 1));
        above = here;
        here = below;
        if (y + 2 < height) below = prepared(y + 2);
    }
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

void UpscaleWorld(SDL_Surface* world, SDL_Surface* view, const LightMap* light) {
    if (!world || !view) return;
    auto* pixels = static_cast<uint32_t*>(world->pixels);
    if (view->w == 2 * world->w && view->h == 2 * world->h) {
        UpscaleDouble(pixels, world->pitch, world->w, world->h,
                      static_cast<uint32_t*>(view->pixels), view->pitch, light);
        return;
    }
    if (light) light->Apply(pixels, world->pitch, world->w, world->h);
    SDL_SoftStretchLinear(world, nullptr, view, nullptr);
}

void AllowUpscaleAvx2(bool allowed) {
#if defined(LUMIVALE_UPSCALE_AVX2)
    gAvx2Allowed = allowed;
#else
    (void)allowed;
#endif
}

}  // namespace platform::sdl
