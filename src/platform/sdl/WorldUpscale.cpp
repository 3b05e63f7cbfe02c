#include "platform/sdl/WorldUpscale.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/sdl/PixelRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::sdl {
namespace {

// Three quarters of a and a quarter of b, per byte (rounding as twice-averaged bytes do).
inline uint32_t Mix31(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        uint32_t ca = (a >> s) & 255, cb = (b >> s) & 255;
        uint32_t half = (ca + cb + 1) >> 1;
        out |= ((ca + half + 1) >> 1) << s;
    }
    return out;
}

// One world row doubled in width: view pixel 2i is 3/4 of i and 1/4 of i - 1, 2i + 1 is 3/4 of i
// and 1/4 of i + 1 (the edges repeat their pixel).
void DoubleRow(const uint32_t* s, int width, uint32_t* out) {
    int i = 0;
    out[0] = s[0];
    out[1] = width > 1 ? Mix31(s[0], s[1]) : s[0];
    i = 1;
#if defined(__SSE2__)
    for (; i + 5 <= width; i += 4) {
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i - 1));
        __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 1));
        __m128i even = _mm_avg_epu8(c, _mm_avg_epu8(c, l)),
                odd = _mm_avg_epu8(c, _mm_avg_epu8(c, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi32(even, odd));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 4),
                         _mm_unpackhi_epi32(even, odd));
    }
#endif
    for (; i < width; ++i) {
        out[2 * i] = Mix31(s[i], s[i - 1]);
        out[2 * i + 1] = i + 1 < width ? Mix31(s[i], s[i + 1]) : s[i];
    }
}

// A view row: 3/4 of row `near`, 1/4 of row `far` (both already doubled in width).
void MixRows(const uint32_t* nearRow, const uint32_t* farRow, int width, uint32_t* out) {
    int x = 0;
#if defined(__SSE2__)
    // The view is written once and read again only after many more rows: bypass the caches when
    // the row is aligned for it.
    const bool aligned = (reinterpret_cast<uintptr_t>(out) & 15) == 0;
    for (; x + 4 <= width; x += 4) {
        __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(nearRow + x));
        __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(farRow + x));
        __m128i mixed = _mm_avg_epu8(n, _mm_avg_epu8(n, f));
        if (aligned)
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + x), mixed);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), mixed);
    }
#endif
    for (; x < width; ++x) out[x] = Mix31(nearRow[x], farRow[x]);
}

}  // namespace

void UpscaleDouble(const uint32_t* src, int srcPitch, int width, int height, uint32_t* dst,
                   int dstPitch) {
    if (width <= 0 || height <= 0) return;
    const int outWidth = 2 * width;
    // Three doubled rows at a time: the one above, this one, the one below.
    thread_local std::vector<uint32_t> buffer;
    buffer.resize(static_cast<size_t>(outWidth) * 3);
    auto srcRow = [&](int y) { return PixelRow(src, srcPitch, y); };
    auto dstRow = [&](int y) { return PixelRow(dst, dstPitch, y); };
    uint32_t* rows[3] = {buffer.data(), buffer.data() + outWidth, buffer.data() + 2 * outWidth};
    DoubleRow(srcRow(0), width, rows[1]);
    if (height > 1) DoubleRow(srcRow(1), width, rows[2]);
    std::copy(rows[1], rows[1] + outWidth, rows[0]);
    for (int y = 0; y < height; ++y) {
        const uint32_t* below = y + 1 < height ? rows[2] : rows[1];
        MixRows(rows[1], rows[0], outWidth, dstRow(2 * y));
        MixRows(rows[1], below, outWidth, dstRow(2 * y + 1));
        // Shift the window down one world row.
        std::swap(rows[0], rows[1]);
        std::swap(rows[1], rows[2]);
        if (y + 2 < height) DoubleRow(srcRow(y + 2), width, rows[2]);
    }
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

void UpscaleWorld(SDL_Surface* world, SDL_Surface* view) {
    if (!world || !view) return;
    if (view->w == 2 * world->w && view->h == 2 * world->h) {
        UpscaleDouble(static_cast<const uint32_t*>(world->pixels), world->pitch, world->w, world->h,
                      static_cast<uint32_t*>(view->pixels), view->pitch);
        return;
    }
    SDL_SoftStretchLinear(world, nullptr, view, nullptr);
}

}  // namespace platform::sdl
