#pragma once
// Eight ARGB8888 pixels lit from the light map's cells with 256-bit registers: the light map's own
// row loop and passes that light pixels on their way elsewhere (the world's doubling) share it.
// Only for processors that have the registers (WideLoopsUsable).
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define LUMIVALE_LIGHT_PIXELS8 1

namespace platform::sdl {

// Pixels in[0..7] to out[0..7]: colour x (1 + (light - 1) x alpha), `cells` the cell of pixel 0
// (b, g, r, a each, the next cells after it), four pixels a cell when `quarter`, else two. Each
// 128-bit lane unpacks pixels 0-1 and 4-5 (low) and 2-3 and 6-7 (high), so the cells are spread to
// match; alpha x 16 comes straight from the pixels' alpha bytes, moved into the high byte of each
// 16-bit lane and shifted down. The cells hold (light - 1) x 16 in 8.8 fixed point, so the signed
// high multiply yields (light - 1) x alpha / 256 without overflowing.
__attribute__((target("avx2"))) inline void LightPixels8(const uint32_t* in, uint32_t* out,
                                                         const int16_t* cells, bool quarter) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi16(256);
    const __m256i alphaLo =
        _mm256_setr_epi8(-1, 3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1,
                         3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7);
    const __m256i alphaHi =
        _mm256_setr_epi8(-1, 11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1,
                         11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15);
    const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i lo = _mm256_unpacklo_epi8(zero, px), hi = _mm256_unpackhi_epi8(zero, px);
    __m256i llo, lhi;
    if (quarter) {  // cells 0 and 1: c0 c0 | c1 c1 for both halves
        const __m256i two =
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells)));
        llo = lhi = _mm256_permute4x64_epi64(two, 0x50);
    } else {  // cells 0 .. 3: c0 c0 | c2 c2 low, c1 c1 | c3 c3 high
        const __m256i four = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells));
        llo = _mm256_permute4x64_epi64(four, 0xA0);
        lhi = _mm256_permute4x64_epi64(four, 0xF5);
    }
    const __m256i alo = _mm256_srli_epi16(_mm256_shuffle_epi8(px, alphaLo), 4);
    const __m256i ahi = _mm256_srli_epi16(_mm256_shuffle_epi8(px, alphaHi), 4);
    const __m256i elo = _mm256_add_epi16(one, _mm256_mulhi_epi16(llo, alo));
    const __m256i ehi = _mm256_add_epi16(one, _mm256_mulhi_epi16(lhi, ahi));
    const __m256i rlo = _mm256_mulhi_epu16(lo, elo), rhi = _mm256_mulhi_epu16(hi, ehi);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(rlo, rhi));
}

}  // namespace platform::sdl
#endif
