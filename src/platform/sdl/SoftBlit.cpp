#include "platform/sdl/SoftBlit.h"

#include <cstring>

#include "platform/sdl/PixelRows.h"
#include "platform/sdl/WideLoops.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define LUMIVALE_SOFTBLIT_AVX2 1
#endif

namespace platform::sdl {
namespace {

// 0..255 to 0..256, so that 255 multiplies exactly by one.
inline int Scale256(int v) {
    return v + (v >> 7);
}

// The tint as multipliers of 0..256.
struct Multipliers {
    int r, g, b, a;
    explicit Multipliers(BlitTint t)
        : r(Scale256(t.r)), g(Scale256(t.g)), b(Scale256(t.b)), a(Scale256(t.a)) {}
    bool White() const { return r == 256 && g == 256 && b == 256; }
};

inline uint32_t BlendPixel(uint32_t s, uint32_t d, const Multipliers& m) {
    int sa = Scale256((static_cast<int>(s >> 24) * m.a) >> 8);
    auto mix = [sa](int c, int dc) { return dc + (((c - dc) * sa) >> 8); };
    int r = mix((static_cast<int>((s >> 16) & 255) * m.r) >> 8, (d >> 16) & 255);
    int g = mix((static_cast<int>((s >> 8) & 255) * m.g) >> 8, (d >> 8) & 255);
    int b = mix((static_cast<int>(s & 255) * m.b) >> 8, d & 255);
    int a = mix(255, d >> 24);
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
           (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

#if defined(LUMIVALE_SOFTBLIT_AVX2)

#define LUMIVALE_AVX2_INLINE inline __attribute__((target("avx2"), always_inline))

// Eight pixels' worth of 16-bit lanes (four pixels): colour times the multiplier, alpha 255. A
// white tint multiplies by exactly one, so it only sets the alpha lanes.
template <bool kWhite>
LUMIVALE_AVX2_INLINE __m256i Tinted8(__m256i v, __m256i mod, __m256i alphaLane) {
    if (kWhite) return _mm256_or_si256(v, alphaLane);
    return _mm256_or_si256(_mm256_mulhi_epu16(_mm256_slli_epi16(v, 8), mod), alphaLane);
}

// Each pixel's source alpha times the tint's, scaled to 0..256, in all four of its lanes; an
// opaque tint multiplies by exactly one.
template <bool kSolid>
LUMIVALE_AVX2_INLINE __m256i Alpha8(__m256i sv, __m256i alphaWord, __m256i alphaMod) {
    __m256i sa = _mm256_shuffle_epi8(sv, alphaWord);
    if (!kSolid) sa = _mm256_srli_epi16(_mm256_mullo_epi16(sa, alphaMod), 8);
    return _mm256_add_epi16(sa, _mm256_srli_epi16(sa, 7));
}

struct BlendConstants {
    __m256i mod, alphaLane, alphaMod, alphaWord;
};

template <bool kWhite, bool kSolid>
LUMIVALE_AVX2_INLINE __m256i Blend8(__m256i sv, __m256i dv, const BlendConstants& k) {
    const __m256i sa = Alpha8<kSolid>(sv, k.alphaWord, k.alphaMod);
    __m256i diff =
        _mm256_slli_epi16(_mm256_sub_epi16(Tinted8<kWhite>(sv, k.mod, k.alphaLane), dv), 7);
    return _mm256_add_epi16(dv, _mm256_mulhi_epi16(diff, _mm256_slli_epi16(sa, 1)));
}

// Eight pixels blended over the view (both packed, straight alpha in the source).
template <bool kWhite, bool kSolid>
LUMIVALE_AVX2_INLINE __m256i BlendPacked8(__m256i sp, __m256i dp, const BlendConstants& k) {
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(
        Blend8<kWhite, kSolid>(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero), k),
        Blend8<kWhite, kSolid>(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero), k));
}

// A row with 256-bit registers (the same arithmetic as the four-pixel loop): groups of eight with
// nothing visible are skipped, groups that are wholly opaque under a tint that is not see-through
// are stored without reading the view, and the last one to seven pixels go through a mask.
template <bool kWhite, bool kSolid>
__attribute__((target("avx2"))) void BlendRowAvx2(const uint32_t* s, uint32_t* d, int width,
                                                  const BlendConstants& constants) {
    const BlendConstants k = constants;  // kept in registers: the stores may alias anything
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        const __m256i alpha = _mm256_and_si256(sp, alphaBytes);
        if (_mm256_testz_si256(alpha, alpha)) continue;  // nothing shows
        auto* at = reinterpret_cast<__m256i*>(d + x);
        // Unpacking and packing work within each half, so pixel order comes out as it went in.
        if (kSolid && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaBytes)) == -1) {
            _mm256_storeu_si256(
                at, kWhite
                        ? sp
                        : _mm256_packus_epi16(
                              Tinted8<false>(_mm256_unpacklo_epi8(sp, zero), k.mod, k.alphaLane),
                              Tinted8<false>(_mm256_unpackhi_epi8(sp, zero), k.mod, k.alphaLane)));
            continue;
        }
        _mm256_storeu_si256(at, BlendPacked8<kWhite, kSolid>(sp, _mm256_loadu_si256(at), k));
    }
    if (x == width) return;
    const __m256i mask =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(width - x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i sp = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + x), mask);
    const __m256i dp = _mm256_maskload_epi32(reinterpret_cast<const int*>(d + x), mask);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d + x), mask,
                           BlendPacked8<kWhite, kSolid>(sp, dp, k));
}

__attribute__((target("avx2"))) void BlendRowsAvx2(const uint32_t* src, int srcPitch, uint32_t* dst,
                                                   int dstPitch, int width, int height,
                                                   const Multipliers& m, bool prefetch) {
    BlendConstants k;
    k.mod = _mm256_set1_epi64x(static_cast<long long>(static_cast<uint64_t>(m.r) << 32 |
                                                      static_cast<uint64_t>(m.g) << 16 |
                                                      static_cast<uint64_t>(m.b)));
    k.alphaLane = _mm256_set1_epi64x(static_cast<long long>(255ull << 48));
    k.alphaMod = _mm256_set1_epi16(static_cast<short>(m.a));
    k.alphaWord = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6,
                                   7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    auto row = [&](auto draw) {
        for (int y = 0; y < height; ++y) {
            uint32_t* d = PixelRow(dst, dstPitch, y);
            if (prefetch && y + 2 < height) PrefetchRow(PixelRow(d, dstPitch, 2), width);
            draw(PixelRow(src, srcPitch, y), d, width, k);
        }
    };
    const bool white = m.White(), solid = m.a == 256;
    if (white && solid) return row(BlendRowAvx2<true, true>);
    if (white) return row(BlendRowAvx2<true, false>);
    if (solid) return row(BlendRowAvx2<false, true>);
    row(BlendRowAvx2<false, false>);
}
#endif

// Four pixels at a time with SSE2 from pixel x on; returns where it stopped.
int BlendRowSse2(const uint32_t* s, uint32_t* d, int x, int width, const Multipliers& m,
                 bool covers) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Lanes are B, G, R, A per pixel. The colour multiplier has 0 for alpha: that lane becomes 255.
    const __m128i mod =
        _mm_set_epi16(0, static_cast<short>(m.r), static_cast<short>(m.g), static_cast<short>(m.b),
                      0, static_cast<short>(m.r), static_cast<short>(m.g), static_cast<short>(m.b));
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i alphaMod = _mm_set1_epi16(static_cast<short>(m.a));
    auto tinted = [&](__m128i v) {
        // Source colour times the multiplier; (s << 8) * m >> 16 = s * m >> 8.
        return _mm_or_si128(_mm_mulhi_epu16(_mm_slli_epi16(v, 8), mod), alphaLane);
    };
    auto blend2 = [&](__m128i sv, __m128i dv) {
        // Source alpha times the alpha multiplier, on every lane of its pixel, scaled to 0..256.
        __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sv, 0xFF), 0xFF);
        sa = _mm_srli_epi16(_mm_mullo_epi16(sa, alphaMod), 8);
        sa = _mm_add_epi16(sa, _mm_srli_epi16(sa, 7));
        // d + (c - d) * sa / 256, with both factors pre-shifted so the signed high multiply is
        // exact.
        __m128i diff = _mm_slli_epi16(_mm_sub_epi16(tinted(sv), dv), 7);
        return _mm_add_epi16(dv, _mm_mulhi_epi16(diff, _mm_slli_epi16(sa, 1)));
    };
    if (covers) {
        for (; x + 4 <= width; x += 4) {
            __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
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
#else
    (void)s, (void)d, (void)width, (void)m, (void)covers;
#endif
    return x;
}

}  // namespace

void SoftBlit(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int width, int height,
              BlitTint tint, bool opaque) {
    if (width <= 0 || height <= 0 || tint.a == 0) return;
    const Multipliers m(tint);
    if (opaque && m.White() && tint.a == 255) {
        for (int y = 0; y < height; ++y)
            std::memcpy(PixelRow(dst, dstPitch, y), PixelRow(src, srcPitch, y),
                        static_cast<size_t>(width) * 4);
        return;
    }
    // Opaque and not faded (backdrops, floors): what is behind is covered, so it is not read.
    const bool covers = opaque && tint.a == 255;
#if defined(LUMIVALE_SOFTBLIT_AVX2)
    if (WideLoopsUsable())
        return BlendRowsAvx2(src, srcPitch, dst, dstPitch, width, height, m, !covers);
#endif
    for (int y = 0; y < height; ++y) {
        const uint32_t* s = PixelRow(src, srcPitch, y);
        uint32_t* d = PixelRow(dst, dstPitch, y);
        if (!covers && y + 2 < height) PrefetchRow(PixelRow(d, dstPitch, 2), width);
        int x = BlendRowSse2(s, d, 0, width, m, covers);
        for (; x < width; ++x) d[x] = BlendPixel(s[x], d[x], m);
    }
}

}  // namespace platform::sdl
