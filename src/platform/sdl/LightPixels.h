#pragma once
// Eight ARGB8888 pixels lit from the light map's cells with 256-bit registers: the light map's own
// row loop and passes that light pixels on their way elsewhere (the world's doubling) share it.
// Only for processors that have the registers (WideLoopsUsable).
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define LUMIVALE_LIGHT_PIXELS8 1
#define LUMIVALE_LIGHT_AVX2_FN __attribute__((target("avx2"))) inline

namespace platform::sdl {

// Each 128-bit lane unpacks pixels 0-1 and 4-5 (low) and 2-3 and 6-7 (high), so the cells of
// pixel 0 on (b, g, r, a each, four pixels a cell when `quarter`, else two) are spread to match.
LUMIVALE_LIGHT_AVX2_FN void SpreadCells8(const int16_t* cells, bool quarter, __m256i& lo,
                                         __m256i& hi) {
    if (quarter) {  // cells 0 and 1: c0 c0 | c1 c1 for both halves
        const __m256i two =
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells)));
        lo = hi = _mm256_permute4x64_epi64(two, 0x50);
    } else {  // cells 0 .. 3: c0 c0 | c2 c2 low, c1 c1 | c3 c3 high
        const __m256i four = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells));
        lo = _mm256_permute4x64_epi64(four, 0xA0);
        hi = _mm256_permute4x64_epi64(four, 0xF5);
    }
}

// The pixels' channels times their factors (256 = unchanged), saturated, into out[0..7].
LUMIVALE_LIGHT_AVX2_FN void ScalePixels8(__m256i px, __m256i elo, __m256i ehi, uint32_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = _mm256_unpacklo_epi8(zero, px), hi = _mm256_unpackhi_epi8(zero, px);
    const __m256i rlo = _mm256_mulhi_epu16(lo, elo), rhi = _mm256_mulhi_epu16(hi, ehi);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(rlo, rhi));
}

// Whether all eight pixels are opaque, as nearly all of a drawn world is.
LUMIVALE_LIGHT_AVX2_FN bool Opaque8(__m256i px) {
    return _mm256_testc_si256(px, _mm256_set1_epi32(static_cast<int>(0xff000000u)));
}

// Pixels in[0..7] to out[0..7]: colour x (1 + (light - 1) x alpha), `cells` the cell of pixel 0.
// Alpha x 16 comes straight from the pixels' alpha bytes, moved into the high byte of each 16-bit
// lane and shifted down. The cells hold (light - 1) x 16 in 8.8 fixed point, so the signed high
// multiply yields (light - 1) x alpha / 256 without overflowing. Opaque pixels all have alpha x 16
// = 255 x 16, so they need no alpha spread (and one product when the cells are the same).
LUMIVALE_LIGHT_AVX2_FN void LightPixels8(const uint32_t* in, uint32_t* out, const int16_t* cells,
                                         bool quarter) {
    const __m256i one = _mm256_set1_epi16(256);
    const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    __m256i llo, lhi, elo, ehi;
    SpreadCells8(cells, quarter, llo, lhi);
    if (Opaque8(px)) {
        const __m256i opaque = _mm256_set1_epi16(255 * 16);
        elo = _mm256_add_epi16(one, _mm256_mulhi_epi16(llo, opaque));
        ehi = quarter ? elo : _mm256_add_epi16(one, _mm256_mulhi_epi16(lhi, opaque));
    } else {
        const __m256i alphaLo =
            _mm256_setr_epi8(-1, 3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3,
                             -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7);
        const __m256i alphaHi =
            _mm256_setr_epi8(-1, 11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11,
                             -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15);
        const __m256i alo = _mm256_srli_epi16(_mm256_shuffle_epi8(px, alphaLo), 4);
        const __m256i ahi = _mm256_srli_epi16(_mm256_shuffle_epi8(px, alphaHi), 4);
        elo = _mm256_add_epi16(one, _mm256_mulhi_epi16(llo, alo));
        ehi = _mm256_add_epi16(one, _mm256_mulhi_epi16(lhi, ahi));
    }
    ScalePixels8(px, elo, ehi, out);
}

// The factors LightPixels8 gives opaque pixels, for `count` cell values from `cells` into
// `factors`, so a pass that lights a row several times over the same cells (a cell is several rows
// high) works them out once.
LUMIVALE_LIGHT_AVX2_FN void OpaqueFactors(const int16_t* cells, int count, int16_t* factors) {
    const __m256i one = _mm256_set1_epi16(256), opaque = _mm256_set1_epi16(255 * 16);
    int k = 0;
    for (; k + 16 <= count; k += 16) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(factors + k),
                            _mm256_add_epi16(one, _mm256_mulhi_epi16(c, opaque)));
    }
    for (; k < count; ++k) factors[k] = static_cast<int16_t>(256 + ((cells[k] * (255 * 16)) >> 16));
}

// Opaque pixels `px` lit with factors from OpaqueFactors (those of pixel 0's cell on).
LUMIVALE_LIGHT_AVX2_FN void LightOpaquePixels8(__m256i px, uint32_t* out, const int16_t* factors,
                                               bool quarter) {
    __m256i elo, ehi;
    SpreadCells8(factors, quarter, elo, ehi);
    ScalePixels8(px, elo, ehi, out);
}

}  // namespace platform::sdl
#undef LUMIVALE_LIGHT_AVX2_FN
#endif
