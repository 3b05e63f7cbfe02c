#include "platform/sdl/AffineBlit.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "platform/sdl/ColumnTable.h"
#include "platform/sdl/PixelRows.h"
#include "platform/sdl/StretchedGroups.h"
#include "platform/sdl/WideLoops.h"

namespace platform::sdl {
namespace {

// 0..255 to 0..256, so that 255 multiplies exactly by one.
inline int Scale256(int v) {
    return v + (v >> 7);
}

// Helpers the vector loops call are forced inline: compiled into the 256-bit loop they use its
// encoding, and no switch between the two instruction encodings costs time on each call.
#define LUMIVALE_INLINE inline __attribute__((always_inline))

bool gShortcutsAllowed = true;  // see AllowAffineShortcuts

constexpr int kFixedBits = kAffineFixedBits;
constexpr double kFixedOne = 1 << kFixedBits;

// The per-channel multipliers of a tint on premultiplied colour: colour lanes take the tint's
// colour and alpha, the alpha lane its alpha. Lane order is that of the pixel bytes: B, G, R, A.
struct PremulTint {
    int b, g, r, a;
    explicit PremulTint(BlitTint t)
        : b((Scale256(t.b) * Scale256(t.a)) >> 8),
          g((Scale256(t.g) * Scale256(t.a)) >> 8),
          r((Scale256(t.r) * Scale256(t.a)) >> 8),
          a(Scale256(t.a)) {}
};

// One pixel sampled at fixed-point (u, v) of the bordered picture, tinted and blended onto `d`.
// The same arithmetic as the vector loop, one lane at a time.
LUMIVALE_INLINE uint32_t SampleBlend(const uint32_t* base, int stride, int32_t u, int32_t v,
                                     const PremulTint& m, uint32_t d) {
    const uint32_t* p =
        base + static_cast<std::ptrdiff_t>(v >> kFixedBits) * stride + (u >> kFixedBits);
    const int fx = (u >> 8) & 255, fy = (v >> 8) & 255;
    const int mul[4] = {m.b, m.g, m.r, m.a};
    int t[4];
    for (int lane = 0; lane < 4; ++lane) {
        const int shift = lane * 8;
        auto at = [&](uint32_t px) { return static_cast<int>((px >> shift) & 255); };
        int left = at(p[0]) + (((at(p[stride]) - at(p[0])) * fy) >> 8);
        int right = at(p[1]) + (((at(p[stride + 1]) - at(p[1])) * fy) >> 8);
        int h = left + (((right - left) * fx) >> 8);
        t[lane] = (h * mul[lane]) >> 8;
    }
    const int sa = Scale256(t[3]);
    uint32_t out = 0;
    for (int lane = 0; lane < 4; ++lane) {
        const int dc = static_cast<int>((d >> (lane * 8)) & 255);
        out |= static_cast<uint32_t>(std::min(255, t[lane] + dc - ((dc * sa) >> 8))) << (lane * 8);
    }
    return out;
}

LUMIVALE_INLINE int FloorToInt(double v) {
    int i = static_cast<int>(v);
    return i - (v < i);
}

// The pixels x of a row (an inclusive range, narrowed in place) where start + x * step lies in
// [lo, hi]; `inverse` is 1 / step, worked out once per picture.
LUMIVALE_INLINE bool SolveSpan(double start, double step, double inverse, double lo, double hi,
                               int& x0, int& x1) {
    if (step == 0) return start >= lo && start <= hi;
    double a = (lo - start) * inverse, b = (hi - start) * inverse;
    if (a > b) std::swap(a, b);
    // Clamped before the conversion: a nearly constant coordinate gives huge bounds.
    a = std::clamp(a, static_cast<double>(x0) - 1, static_cast<double>(x1) + 1);
    b = std::clamp(b, static_cast<double>(x0) - 1, static_cast<double>(x1) + 1);
    x0 = std::max(x0, -FloorToInt(-a));
    x1 = std::min(x1, FloorToInt(b));
    return x0 <= x1;
}

// Inverse of the placement: picture coordinates (of the bordered picture) at view pixel centres.
struct InverseMap {
    double u0, v0;      // at view pixel (0, 0)
    double dudx, dvdx;  // one pixel to the right
    double dudy, dvdy;  // one pixel down
};

bool Invert(const AffinePlacement& p, InverseMap& m) {
    const double det =
        static_cast<double>(p.uAxisX) * p.vAxisY - static_cast<double>(p.vAxisX) * p.uAxisY;
    if (std::fabs(det) < 1e-9) return false;
    m.dudx = p.vAxisY / det;
    m.dvdx = -p.uAxisY / det;
    m.dudy = -p.vAxisX / det;
    m.dvdy = p.uAxisX / det;
    // Pixel centres sit at +0.5; the border shifts picture coordinates by one, bilinear sampling
    // between texel centres by another half.
    const double cx = 0.5 - p.originX, cy = 0.5 - p.originY;
    m.u0 = m.dudx * cx + m.dudy * cy + 0.5;
    m.v0 = m.dvdx * cx + m.dvdy * cy + 0.5;
    return true;
}

// One row to draw: pixels [x0, x1] of view row y, sampled from fixed-point (u, v) at x0 on.
struct RowSpan {
    int y, x0, x1;
    int32_t u, v;
};

// The rows a placed picture covers, and for each row the pixels whose samples fall inside the
// bordered picture with their fixed-point coordinates at the first one.
struct Rows {
    InverseMap m;
    int y0 = 0, y1 = 0, xMin = 0, xMax = 0;
    int clipX1 = 0;  // the clip's right edge: view pixels up to it exist, past a row's end too
    int32_t du = 0, dv = 0, uMin = 0, vMin = 0, uMax = 0, vMax = 0;
    double invDudx = 0, invDvdx = 0, uLo = 0, vLo = 0, uHi = 0, vHi = 0;

    // `box`: the part of the picture to draw, [x0, x1) x [y0, y1) in picture pixels.
    bool Init(const AffinePlacement& placement, ClipRect box, ClipRect clip) {
        if (box.x0 >= box.x1 || box.y0 >= box.y1 || !Invert(placement, m)) return false;
        const float xs[4] = {static_cast<float>(box.x0), static_cast<float>(box.x1),
                             static_cast<float>(box.x0), static_cast<float>(box.x1)};
        const float ys[4] = {static_cast<float>(box.y0), static_cast<float>(box.y0),
                             static_cast<float>(box.y1), static_cast<float>(box.y1)};
        float top = 1e30f, bottom = -1e30f, left = 1e30f, right = -1e30f;
        for (int i = 0; i < 4; ++i) {
            float px = placement.originX + xs[i] * placement.uAxisX + ys[i] * placement.vAxisX;
            float py = placement.originY + xs[i] * placement.uAxisY + ys[i] * placement.vAxisY;
            top = std::min(top, py), bottom = std::max(bottom, py);
            left = std::min(left, px), right = std::max(right, px);
        }
        // Two pixels of slack for the fading border; the spans below cut rows to size.
        y0 = std::max(clip.y0, static_cast<int>(std::floor(top)) - 2);
        y1 = std::min(clip.y1, static_cast<int>(std::ceil(bottom)) + 2);
        xMin = std::max(clip.x0, static_cast<int>(std::floor(left)) - 2);
        xMax = std::min(clip.x1, static_cast<int>(std::ceil(right)) + 2) - 1;
        clipX1 = clip.x1;
        // Samples stay where both texels of a pair exist: [x0, x1 + 1) in bordered coordinates
        // (for the whole picture the border pixels on both sides). The margin keeps fixed-point
        // drift along a row inside; what it cuts off weighs almost nothing (nothing at all
        // inside a transparent margin).
        uLo = box.x0 + kMargin;
        vLo = box.y0 + kMargin;
        uHi = box.x1 + 1 - kMargin;
        vHi = box.y1 + 1 - kMargin;
        uMin = box.x0 << kFixedBits;
        vMin = box.y0 << kFixedBits;
        uMax = (box.x1 + 1) << kFixedBits;
        vMax = (box.y1 + 1) << kFixedBits;
        du = static_cast<int32_t>(std::lround(m.dudx * kFixedOne));
        dv = static_cast<int32_t>(std::lround(m.dvdx * kFixedOne));
        invDudx = m.dudx != 0 ? 1 / m.dudx : 0;
        invDvdx = m.dvdx != 0 ? 1 / m.dvdx : 0;
        return y0 < y1 && xMin <= xMax;
    }

    // Neither turned nor sheared: a view row is one pair of picture rows, and the picture's
    // columns fall at the same view pixels on every row.
    bool Unturned() const { return dv == 0 && m.dvdx == 0 && m.dudy == 0; }

    LUMIVALE_INLINE bool Span(int y, int& x0, int& x1, int32_t& u, int32_t& v) const {
        const double ru = m.u0 + m.dudy * y, rv = m.v0 + m.dvdy * y;
        x0 = xMin, x1 = xMax;
        if (!SolveSpan(ru, m.dudx, invDudx, uLo, uHi, x0, x1) ||
            !SolveSpan(rv, m.dvdx, invDvdx, vLo, vHi, x0, x1))
            return false;
        u = static_cast<int32_t>((ru + m.dudx * x0) * kFixedOne + 0.5);
        v = static_cast<int32_t>((rv + m.dvdx * x0) * kFixedOne + 0.5);
        // Rounding may leave an end pixel a hair outside: trim it rather than read past the
        // picture.
        auto inside = [&](int x) {
            int64_t uu = u + static_cast<int64_t>(du) * (x - x0),
                    vv = v + static_cast<int64_t>(dv) * (x - x0);
            return uu >= uMin && vv >= vMin && uu < uMax && vv < vMax;
        };
        while (x1 >= x0 && !inside(x1)) --x1;
        return x1 >= x0 && inside(x0);
    }

    // Span for the rows from `from` on (at most kSpanBatch of them, up to y1), keeping those that
    // draw anything, in order; returns how many.
    int Spans(int from, RowSpan* out) const {
        const int to = std::min(y1, from + kSpanBatch);
        int n = 0;
        for (int y = from; y < to; ++y) {
            RowSpan& s = out[n];
            s.y = y;
            n += Span(y, s.x0, s.x1, s.u, s.v);
        }
        return n;
    }

    static constexpr double kMargin = 1.0 / 64;
    static constexpr int kSpanBatch = 64;
};

#if defined(__SSE2__)
// Two pixels at (ua, va) and (ub, vb), tinted, blended onto the two view pixels at `d`.
LUMIVALE_INLINE void BlendTwo(const uint32_t* base, int stride, int32_t ua, int32_t va, int32_t ub,
                              int32_t vb, __m128i mod, uint32_t* d) {
    const uint32_t* pa =
        base + static_cast<std::ptrdiff_t>(va >> kFixedBits) * stride + (ua >> kFixedBits);
    const uint32_t* pb =
        base + static_cast<std::ptrdiff_t>(vb >> kFixedBits) * stride + (ub >> kFixedBits);
    // Top and bottom texel pairs of both pixels: [a0 a1 b0 b1].
    __m128i top = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pa)),
                                     _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pb)));
    __m128i bottom =
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pa + stride)),
                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pb + stride)));
    const __m128i zero = _mm_setzero_si128();
    // Nothing to draw where all eight texels are transparent (premultiplied: all zero).
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(top, bottom), zero)) == 0xFFFF) return;
    __m128i h;
    const __m128i first = _mm_shuffle_epi32(top, 0x00), third = _mm_shuffle_epi32(top, 0xAA);
    const __m128i flat = _mm_unpacklo_epi64(first, third);
    if (_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi32(top, flat), _mm_cmpeq_epi32(bottom, flat))) == 0xFFFF) {
        // Inside a flat patch (most of flat-shaded art) all four texels agree: nothing to weigh.
        h = _mm_unpacklo_epi8(_mm_unpacklo_epi32(top, _mm_srli_si128(top, 8)), zero);
    } else {
        // Weights doubled, differences shifted by 7: the signed high multiply gives diff * w / 256.
        const __m128i fya = _mm_set1_epi16(static_cast<short>(((va >> 8) & 255) << 1));
        const __m128i fyb = _mm_set1_epi16(static_cast<short>(((vb >> 8) & 255) << 1));
        const __m128i fx =
            _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(((ua >> 8) & 255) << 1)),
                               _mm_set1_epi16(static_cast<short>(((ub >> 8) & 255) << 1)));
        auto lerp = [](__m128i a, __m128i b, __m128i w) {
            return _mm_add_epi16(a, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(b, a), 7), w));
        };
        __m128i ta = _mm_unpacklo_epi8(top, zero), tb = _mm_unpackhi_epi8(top, zero);
        __m128i va2 = lerp(ta, _mm_unpacklo_epi8(bottom, zero), fya);
        __m128i vb2 = lerp(tb, _mm_unpackhi_epi8(bottom, zero), fyb);
        h = lerp(_mm_unpacklo_epi64(va2, vb2), _mm_unpackhi_epi64(va2, vb2), fx);
    }
    // Tint, then over: t + d - d * alpha(t).
    __m128i t = _mm_mulhi_epu16(_mm_slli_epi16(h, 8), mod);
    __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xFF), 0xFF);
    sa = _mm_add_epi16(sa, _mm_srli_epi16(sa, 7));
    __m128i dst = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d)), zero);
    __m128i out = _mm_add_epi16(t, _mm_sub_epi16(dst, _mm_srli_epi16(_mm_mullo_epi16(dst, sa), 8)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(out, out));
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define LUMIVALE_AFFINE_AVX2 1
#define LUMIVALE_AVX2 __attribute__((target("avx2")))

// SolveSpan for four rows at once, on the whole of [xMin, xMax]: the pixels [x0, x1] (as doubles;
// x0 > x1 where there are none) of each row where start + x * step lies in [lo, hi].
LUMIVALE_AVX2 LUMIVALE_INLINE void SolveSpan4(const Rows& r, __m256d start, double step,
                                              double inverse, double lo, double hi, __m256d& x0,
                                              __m256d& x1) {
    const __m256d first = _mm256_set1_pd(r.xMin), last = _mm256_set1_pd(r.xMax);
    if (step == 0) {
        const __m256d in = _mm256_and_pd(_mm256_cmp_pd(start, _mm256_set1_pd(lo), _CMP_GE_OQ),
                                         _mm256_cmp_pd(start, _mm256_set1_pd(hi), _CMP_LE_OQ));
        x0 = _mm256_blendv_pd(_mm256_set1_pd(r.xMax + 1.0), first, in);
        x1 = last;
        return;
    }
    const __m256d scale = _mm256_set1_pd(inverse);
    const __m256d a = _mm256_mul_pd(_mm256_sub_pd(_mm256_set1_pd(lo), start), scale),
                  b = _mm256_mul_pd(_mm256_sub_pd(_mm256_set1_pd(hi), start), scale);
    // Clamped as there: a nearly constant coordinate gives huge bounds.
    const __m256d below = _mm256_set1_pd(r.xMin - 1.0), above = _mm256_set1_pd(r.xMax + 1.0);
    const __m256d from = _mm256_min_pd(_mm256_max_pd(_mm256_min_pd(a, b), below), above),
                  to = _mm256_min_pd(_mm256_max_pd(_mm256_max_pd(a, b), below), above);
    x0 = _mm256_max_pd(first, _mm256_round_pd(from, _MM_FROUND_TO_POS_INF));
    x1 = _mm256_min_pd(last, _mm256_round_pd(to, _MM_FROUND_TO_NEG_INF));
}

// The fixed-point sample at pixel x of rows starting at `start` and stepping by `step`, as Span
// rounds it.
LUMIVALE_AVX2 LUMIVALE_INLINE __m128i FixedAt4(__m256d start, double step, __m256d x) {
    const __m256d at = _mm256_add_pd(start, _mm256_mul_pd(_mm256_set1_pd(step), x));
    return _mm256_cvttpd_epi32(
        _mm256_add_pd(_mm256_mul_pd(at, _mm256_set1_pd(kFixedOne)), _mm256_set1_pd(0.5)));
}

// Which of four rows' pixels x (fixed-point samples from (u, v) at x0 on) sample inside the
// picture: Span's trim test, in 64 bits as there, one bit a row.
LUMIVALE_AVX2 LUMIVALE_INLINE int Inside4(const Rows& r, __m128i x, __m128i x0, __m128i u,
                                          __m128i v) {
    const __m256i steps = _mm256_cvtepi32_epi64(_mm_sub_epi32(x, x0));
    const __m256i uu = _mm256_add_epi64(_mm256_cvtepi32_epi64(u),
                                        _mm256_mul_epi32(_mm256_set1_epi64x(r.du), steps)),
                  vv = _mm256_add_epi64(_mm256_cvtepi32_epi64(v),
                                        _mm256_mul_epi32(_mm256_set1_epi64x(r.dv), steps));
    const __m256i outside =
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpgt_epi64(_mm256_set1_epi64x(r.uMin), uu),
                                        _mm256_cmpgt_epi64(_mm256_set1_epi64x(r.vMin), vv)),
                        _mm256_or_si256(_mm256_cmpgt_epi64(uu, _mm256_set1_epi64x(r.uMax - 1)),
                                        _mm256_cmpgt_epi64(vv, _mm256_set1_epi64x(r.vMax - 1))));
    return ~_mm256_movemask_pd(_mm256_castsi256_pd(outside)) & 15;
}

// Rows::Spans four rows at a time in 256-bit registers: the same operations on the same doubles
// in the same order (no fused multiply-adds), so the same spans to the bit. The two axes' spans
// are solved apart and intersected, which gives what narrowing one by the other gives. A row
// whose last pixel needs trimming (rare: rounding at the picture's edge) takes Span itself.
LUMIVALE_AVX2 int SpansAvx2(const Rows& r, int from, RowSpan* out) {
    const int to = std::min(r.y1, from + Rows::kSpanBatch);
    const InverseMap& m = r.m;
    int n = 0;
    for (int y = from; y < to; y += 4) {
        const __m128i ys = _mm_add_epi32(_mm_set1_epi32(y), _mm_setr_epi32(0, 1, 2, 3));
        const __m256d yd = _mm256_cvtepi32_pd(ys);
        const __m256d ru =
            _mm256_add_pd(_mm256_set1_pd(m.u0), _mm256_mul_pd(_mm256_set1_pd(m.dudy), yd));
        const __m256d rv =
            _mm256_add_pd(_mm256_set1_pd(m.v0), _mm256_mul_pd(_mm256_set1_pd(m.dvdy), yd));
        __m256d ux0, ux1, vx0, vx1;
        SolveSpan4(r, ru, m.dudx, r.invDudx, r.uLo, r.uHi, ux0, ux1);
        SolveSpan4(r, rv, m.dvdx, r.invDvdx, r.vLo, r.vHi, vx0, vx1);
        const __m256d x0d = _mm256_max_pd(ux0, vx0), x1d = _mm256_min_pd(ux1, vx1);
        const __m128i x0 = _mm256_cvttpd_epi32(x0d), x1 = _mm256_cvttpd_epi32(x1d);
        const __m128i u = FixedAt4(ru, m.dudx, x0d), v = FixedAt4(rv, m.dvdx, x0d);
        const int rowsLeft = (1 << std::min(4, to - y)) - 1;
        const int some = ~_mm256_movemask_pd(_mm256_cmp_pd(x0d, x1d, _CMP_GT_OQ)) & rowsLeft;
        const int whole = some & Inside4(r, x1, x0, u, v);
        const int draw = whole & Inside4(r, x0, x0, u, v);
        alignas(16) int32_t first[4], lastX[4], us[4], vs[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(first), x0);
        _mm_store_si128(reinterpret_cast<__m128i*>(lastX), x1);
        _mm_store_si128(reinterpret_cast<__m128i*>(us), u);
        _mm_store_si128(reinterpret_cast<__m128i*>(vs), v);
        for (int i = 0; i < 4; ++i) {
            RowSpan& s = out[n];
            s = {y + i, first[i], lastX[i], us[i], vs[i]};
            if ((some & ~whole) >> i & 1)
                n += r.Span(y + i, s.x0, s.x1, s.u, s.v);
            else
                n += draw >> i & 1;
        }
    }
    return n;
}

// The rows to draw, in order: their spans are worked out a batch ahead of the drawing, four rows
// at a time where `wide`, so the processor overlaps them instead of waiting on each row's.
class RowFeed {
public:
    LUMIVALE_AVX2 LUMIVALE_INLINE RowFeed(const Rows& rows, bool wide)
        : rows_(rows), wide_(wide), from_(rows.y0) {}

    // The next row, or null after the last.
    LUMIVALE_AVX2 LUMIVALE_INLINE const RowSpan* Next() {
        while (next_ == count_) {
            if (from_ >= rows_.y1) return nullptr;
            count_ = wide_ ? SpansAvx2(rows_, from_, spans_) : rows_.Spans(from_, spans_);
            from_ += Rows::kSpanBatch;
            next_ = 0;
        }
        return &spans_[next_++];
    }

private:
    const Rows& rows_;
    bool wide_;
    int from_, next_ = 0, count_ = 0;
    RowSpan spans_[Rows::kSpanBatch];
};

// What the 256-bit loops share: the tint, and whether opaque samples may simply be stored.
struct Avx2Tint {
    __m256i mod4;       // the tint times four, per 16-bit lane
    __m256i alphaWord;  // spreads each pixel's alpha word over its four lanes
    __m256i alphaMask;  // 255 in the alpha lanes
    __m128i modv;       // the tint for the two-pixel loop
    bool covers;        // the tint is not see-through: opaque samples hide the view
};

LUMIVALE_AVX2 LUMIVALE_INLINE Avx2Tint MakeAvx2Tint(const PremulTint& m, bool shortcuts) {
    Avx2Tint k;
    k.mod4 = _mm256_set1_epi64x(static_cast<long long>(
        (static_cast<uint64_t>(m.a * 4) << 48) | (static_cast<uint64_t>(m.r * 4) << 32) |
        (static_cast<uint64_t>(m.g * 4) << 16) | static_cast<uint64_t>(m.b * 4)));
    k.alphaWord = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6,
                                   7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    k.alphaMask = _mm256_set1_epi64x(static_cast<long long>(255ull << 48));
    k.modv = _mm_srli_epi16(_mm256_castsi256_si128(k.mod4), 2);
    k.covers = shortcuts && m.a == 256;
    return k;
}

// Four samples (h: 64 times the premultiplied sample, 16 bits a lane, pixels in order), tinted
// and blended over the four view pixels at `at`.
template <bool kCovers>
LUMIVALE_AVX2 LUMIVALE_INLINE void TintBlend4(__m256i h, const Avx2Tint& k, uint32_t* at) {
    // h is 64 times the sample; the tint times four brings it back to bytes.
    const __m256i t = _mm256_mulhi_epu16(h, k.mod4);
    if (kCovers && _mm256_movemask_epi8(
                       _mm256_cmpeq_epi16(_mm256_and_si256(t, k.alphaMask), k.alphaMask)) == -1) {
        // All four opaque: over an opaque sample the view's pixel does not show (t + d - d).
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(t, t), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm256_castsi256_si128(packed));
        return;
    }
    __m256i sa = _mm256_shuffle_epi8(t, k.alphaWord);
    sa = _mm256_add_epi16(sa, _mm256_srli_epi16(sa, 7));
    __m256i d = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
    __m256i out =
        _mm256_add_epi16(t, _mm256_sub_epi16(d, _mm256_srli_epi16(_mm256_mullo_epi16(d, sa), 8)));
    out = _mm256_permute4x64_epi64(_mm256_packus_epi16(out, out), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm256_castsi256_si128(out));
}

// The last one to three pixels of a row, from pixel x on, through the two-pixel loop.
LUMIVALE_AVX2 LUMIVALE_INLINE void RowEnd(const AffineSource& source, const PremulTint& m,
                                          const Avx2Tint& k, int32_t du, int32_t dv, int x, int x1,
                                          int32_t u, int32_t v, uint32_t* row) {
    const uint32_t* base = source.pixels.data();
    for (; x + 1 <= x1; x += 2, u += 2 * du, v += 2 * dv)
        BlendTwo(base, source.stride, u, v, u + du, v + dv, k.modv, row + x);
    for (; x <= x1; ++x, u += du, v += dv)
        row[x] = SampleBlend(base, source.stride, u, v, m, row[x]);
}

// The view is far larger than the caches and rows are short: ask for the row after next while
// this one is drawn, so its loads do not wait on memory.
LUMIVALE_INLINE void PrefetchRowAfterNext(const Rows& rows, int y, const uint32_t* row, int x0,
                                          int x1, int dstPitch) {
    if (y + 2 < rows.y1) PrefetchRow(PixelRow(row + x0, dstPitch, 2), x1 - x0 + 1);
}

// What the general 256-bit loop samples with.
struct Avx2Sampler {
    const uint32_t* base;
    int stride;
    __m128i strideV, six, seven, w64;
    __m256i lo, hi, pairs;

    LUMIVALE_AVX2 LUMIVALE_INLINE explicit Avx2Sampler(const AffineSource& source)
        : base(source.pixels.data()),
          stride(source.stride),
          strideV(_mm_set1_epi32(source.stride)),
          six(_mm_set1_epi32(63)),
          seven(_mm_set1_epi32(127)),
          w64(_mm_set1_epi32(64)),
          lo(_mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2)),
          hi(_mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3)),
          pairs(_mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3)) {}

    // The four samples at fixed-point (su, sv), 64 times each, in `h`; false where all are
    // transparent. Vertical weights have 6 bits (a signed byte must hold their sum) so the byte
    // multiply-add does the vertical step in one instruction.
    LUMIVALE_AVX2 LUMIVALE_INLINE bool Sample4(__m128i su, __m128i sv, __m256i& h) const {
        __m128i off = _mm_add_epi32(_mm_mullo_epi32(_mm_srai_epi32(sv, kFixedBits), strideV),
                                    _mm_srai_epi32(su, kFixedBits));
        const uint64_t low = static_cast<uint64_t>(_mm_cvtsi128_si64(off)),
                       high = static_cast<uint64_t>(_mm_extract_epi64(off, 1));
        const uint32_t o0 = static_cast<uint32_t>(low), o1 = static_cast<uint32_t>(low >> 32),
                       o2 = static_cast<uint32_t>(high), o3 = static_cast<uint32_t>(high >> 32);
        const uint32_t* below = base + stride;
        // Two texel pairs into one register: a load and a load into its upper half.
        auto pairs2 = [](const uint32_t* a, const uint32_t* b) {
            return _mm_castpd_si128(
                _mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a))),
                             reinterpret_cast<const double*>(b)));
        };
        __m256i top = _mm256_set_m128i(pairs2(base + o2, base + o3), pairs2(base + o0, base + o1));
        __m256i bottom =
            _mm256_set_m128i(pairs2(below + o2, below + o3), pairs2(below + o0, below + o1));
        __m256i any = _mm256_or_si256(top, bottom);
        if (_mm256_testz_si256(any, any)) return false;
        const __m256i first = _mm256_broadcastd_epi32(_mm256_castsi256_si128(top));
        if (_mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi32(top, first),
                                                  _mm256_cmpeq_epi32(bottom, first))) == -1) {
            // Inside a flat patch (most of flat-shaded art) all sixteen texels agree.
            h = _mm256_slli_epi16(_mm256_cvtepu8_epi16(_mm256_castsi256_si128(first)), 6);
            return true;
        }
        // Vertical weights as byte pairs (64 - fy, fy), horizontal ones as fx << 8, per pixel.
        __m128i fy = _mm_and_si128(_mm_srli_epi32(sv, 10), six),
                fx = _mm_and_si128(_mm_srli_epi32(su, 9), seven);
        __m128i wy = _mm_add_epi32(w64, _mm_sub_epi32(_mm_slli_epi32(fy, 8), fy));
        wy = _mm_or_si128(wy, _mm_slli_epi32(wy, 16));
        __m128i wx = _mm_slli_epi32(fx, 8);
        wx = _mm_or_si128(wx, _mm_slli_epi32(wx, 16));
        const __m256i wy256 = _mm256_castsi128_si256(wy), wx256 = _mm256_castsi128_si256(wx);
        // [p0 | p2] and [p1 | p3], top and bottom bytes interleaved: one multiply-add each.
        __m256i v02 = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(top, bottom),
                                           _mm256_permutevar8x32_epi32(wy256, lo));
        __m256i v13 = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(top, bottom),
                                           _mm256_permutevar8x32_epi32(wy256, hi));
        __m256i left = _mm256_unpacklo_epi64(v02, v13), right = _mm256_unpackhi_epi64(v02, v13);
        h = _mm256_add_epi16(left, _mm256_mulhrs_epi16(_mm256_sub_epi16(right, left),
                                                       _mm256_permutevar8x32_epi32(wx256, pairs)));
        return true;
    }
};

// The window map as the 256-bit loop reads it, for one placement. A group's four samples lie
// within four texels of its first one each way, in the directions the row runs (the placement
// is magnified or shrunk by less than 3/4: the texture cache draws rasters near their size), so
// the window from the first sample's cell, or from the cell before it where a coordinate falls
// along the row, holds them all: one look-up a group, at a table start moved by that cell.
struct Avx2Blocks {
    const uint32_t* table;
    __m128i rowStep;  // word pairs (1, stride): (cx, cy) to cx + cy * stride in one multiply-add

    // Whether the loop may look groups up: the picture has a map, cell coordinates and the stride
    // fit the multiply-add's signed words, and a group spans less than a cell each way.
    static bool Usable(const AffineSource& source, const Rows& rows) {
        constexpr int64_t kReach = int64_t{4} << kFixedBits;
        return gShortcutsAllowed && !source.blocks.empty() &&
               3 * std::abs(int64_t{rows.du}) < kReach && 3 * std::abs(int64_t{rows.dv}) < kReach &&
               source.blockStride < (1 << 15) &&
               static_cast<int>(source.blocks.size() / source.blockStride) < (1 << 15);
    }
    LUMIVALE_AVX2 LUMIVALE_INLINE Avx2Blocks(const AffineSource& source, const Rows& rows)
        // The loop without look-ups makes one too: no offset from a null table there.
        : table(source.blocks.empty()
                    ? nullptr
                    : source.blocks.data() + (rows.dv >= 0) * source.blockStride + (rows.du >= 0)),
          rowStep(_mm_set1_epi32(source.blockStride << 16 | 1)) {}
};

// The window entry of the group whose first sample is at (su, sv), one look-up in the map.
LUMIVALE_AVX2 LUMIVALE_INLINE uint32_t WindowOf(const Avx2Blocks& blocks, __m128i su, __m128i sv) {
    // (cx, cy) as word pairs: v shifted by two has its cell row in the upper word.
    constexpr int kShift = kFixedBits + AffineSource::kBlockShift;
    const __m128i cell =
        _mm_blend_epi16(_mm_srli_epi32(su, kShift), _mm_srli_epi32(sv, kShift - 16), 0xAA);
    return blocks.table[_mm_cvtsi128_si32(_mm_madd_epi16(cell, blocks.rowStep))];
}

// Sample4 for the four samples at (su, sv) (a row's end repeats the first one past the row),
// unless `kBlocks` and their window is flat: then its colour, exactly as the general path weighs
// it, without a texel load. False where all four are transparent.
template <bool kBlocks>
LUMIVALE_AVX2 LUMIVALE_INLINE bool SampleBlocks(const Avx2Blocks& blocks,
                                                const Avx2Sampler& sampler, __m128i su, __m128i sv,
                                                __m256i& h) {
    if constexpr (kBlocks) {
        const uint32_t colour = WindowOf(blocks, su, sv);
        if (colour == 0) return false;
        if (colour != AffineSource::kMixedBlock) {
            h = _mm256_slli_epi16(_mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(colour))),
                                  6);
            return true;
        }
    }
    return sampler.Sample4(su, sv, h);
}

// The flat colour the last flat group had, tinted once: in flat-shaded art group after group
// has the same one, and each then costs only its blend over the view. The same arithmetic as
// TintBlend4 on four samples of that colour.
struct Avx2FlatTint {
    uint32_t colour = AffineSource::kMixedBlock;  // never a flat entry: the first one sets it
    __m256i t{}, sa{};
    __m128i packed{};  // t as four pixels, stored as it is where it hides the view
    bool opaque = false;

    template <bool kCovers>
    LUMIVALE_AVX2 LUMIVALE_INLINE void Set(uint32_t c, const Avx2Tint& k) {
        colour = c;
        const __m256i h =
            _mm256_slli_epi16(_mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(c))), 6);
        t = _mm256_mulhi_epu16(h, k.mod4);
        opaque = kCovers && _mm256_movemask_epi8(_mm256_cmpeq_epi16(
                                _mm256_and_si256(t, k.alphaMask), k.alphaMask)) == -1;
        packed = _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(t, t), 0x08));
        const __m256i alpha = _mm256_shuffle_epi8(t, k.alphaWord);
        sa = _mm256_add_epi16(alpha, _mm256_srli_epi16(alpha, 7));
    }

    LUMIVALE_AVX2 LUMIVALE_INLINE void Blend(uint32_t* at) const {
        if (opaque) return _mm_storeu_si128(reinterpret_cast<__m128i*>(at), packed);
        const __m256i d =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
        __m256i out = _mm256_add_epi16(
            t, _mm256_sub_epi16(d, _mm256_srli_epi16(_mm256_mullo_epi16(d, sa), 8)));
        out = _mm256_permute4x64_epi64(_mm256_packus_epi16(out, out), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm256_castsi256_si128(out));
    }
};

// One whole group of the loop with look-ups: nothing where its window is empty, the tinted flat
// colour where it is flat, else the samples.
template <bool kCovers>
LUMIVALE_AVX2 LUMIVALE_INLINE void BlendGroupFromMap(const Avx2Blocks& blocks,
                                                     const Avx2Sampler& sampler, const Avx2Tint& k,
                                                     Avx2FlatTint& flat, __m128i su, __m128i sv,
                                                     uint32_t* at) {
    const uint32_t colour = WindowOf(blocks, su, sv);
    if (colour == 0) return;
    if (colour == AffineSource::kMixedBlock) {
        __m256i h;
        if (sampler.Sample4(su, sv, h)) TintBlend4<kCovers>(h, k, at);
        return;
    }
    if (colour != flat.colour) flat.Set<kCovers>(colour, k);
    flat.Blend(at);
}

// As TintBlend4, for the first `lanes` of the four pixels only (a row's last one to three):
// the view is read and written through a mask, never past the row.
LUMIVALE_AVX2 LUMIVALE_INLINE void TintBlendMasked(__m256i h, const Avx2Tint& k, uint32_t* at,
                                                   __m128i mask) {
    const __m256i t = _mm256_mulhi_epu16(h, k.mod4);
    __m256i sa = _mm256_shuffle_epi8(t, k.alphaWord);
    sa = _mm256_add_epi16(sa, _mm256_srli_epi16(sa, 7));
    __m256i d = _mm256_cvtepu8_epi16(_mm_maskload_epi32(reinterpret_cast<const int*>(at), mask));
    __m256i out =
        _mm256_add_epi16(t, _mm256_sub_epi16(d, _mm256_srli_epi16(_mm256_mullo_epi16(d, sa), 8)));
    out = _mm256_permute4x64_epi64(_mm256_packus_epi16(out, out), 0x08);
    _mm_maskstore_epi32(reinterpret_cast<int*>(at), mask, _mm256_castsi256_si128(out));
}

// Four pixels at a time with 256-bit registers, for processors that have them (checked once at
// run time; the build itself targets plain x86-64); a row's last one to three pixels take a
// group of their own with the lanes past the row masked off. Kept out of DrawAvx2: compiled
// alone, its loop keeps the sampler's pointers and steps in registers.
template <bool kCovers, bool kBlocks>
LUMIVALE_AVX2 __attribute__((noinline)) void DrawRowsAvx2(const Rows& rows,
                                                          const AffineSource& source,
                                                          const Avx2Tint& tint, uint32_t* dst,
                                                          int dstPitch) {
    // A copy the compiler can keep in registers: the vector stores may alias anything.
    const Avx2Tint k = tint;
    const Avx2Sampler sampler(source);
    const Avx2Blocks blocks(source, rows);
    const __m128i lanes = _mm_set_epi32(3, 2, 1, 0);
    const __m128i du4 = _mm_set1_epi32(rows.du * 4), dv4 = _mm_set1_epi32(rows.dv * 4);
    const __m128i duLanes = _mm_mullo_epi32(lanes, _mm_set1_epi32(rows.du));
    const __m128i dvLanes = _mm_mullo_epi32(lanes, _mm_set1_epi32(rows.dv));
    const bool shortcuts = gShortcutsAllowed;
    Avx2FlatTint flat;
    for (RowFeed feed(rows, shortcuts); const RowSpan* span = feed.Next();) {
        const auto [y, x0, x1, u0, v0] = *span;
        uint32_t* row = PixelRow(dst, dstPitch, y);
        PrefetchRowAfterNext(rows, y, row, x0, x1, dstPitch);
        __m128i uu = _mm_add_epi32(_mm_set1_epi32(u0), duLanes),
                vv = _mm_add_epi32(_mm_set1_epi32(v0), dvLanes);
        int x = x0;
        __m256i h;
        for (; x + 3 <= x1; x += 4, uu = _mm_add_epi32(uu, du4), vv = _mm_add_epi32(vv, dv4))
            if constexpr (kBlocks)
                BlendGroupFromMap<kCovers>(blocks, sampler, k, flat, uu, vv, row + x);
            else if (sampler.Sample4(uu, vv, h))
                TintBlend4<kCovers>(h, k, row + x);
        if (x > x1) continue;
        // Lanes past the row sample where the first lane does, so they stay inside the picture.
        const __m128i mask = _mm_cmpgt_epi32(_mm_set1_epi32(x1 - x + 1), lanes);
        const __m128i su = _mm_blendv_epi8(_mm_shuffle_epi32(uu, 0), uu, mask),
                      sv = _mm_blendv_epi8(_mm_shuffle_epi32(vv, 0), vv, mask);
        if (!SampleBlocks<kBlocks>(blocks, sampler, su, sv, h)) continue;
        // Where the view goes on past the row, its lanes there take a zero sample, which leaves
        // a view pixel exactly as it is: a plain load and store cost less than masked ones.
        if (shortcuts && x + 3 < rows.clipX1)
            TintBlend4<false>(_mm256_and_si256(h, _mm256_cvtepi32_epi64(mask)), k, row + x);
        else
            TintBlendMasked(h, k, row + x, mask);
    }
}

// Pixels [0, count) at `at` (whole groups of four) over which the picture is the one
// premultiplied `colour`: TintBlend4's arithmetic with the tint applied once for them all, and
// simply stored where it comes out opaque, as over an opaque sample the view does not show.
LUMIVALE_AVX2 LUMIVALE_INLINE void FlatGroupsAvx2(uint32_t colour, const Avx2Tint& k, uint32_t* at,
                                                  int count) {
    Avx2FlatTint flat;
    flat.Set<true>(colour, k);
    int i = 0;
    if (flat.opaque) {
        const __m256i eight = _mm256_broadcastsi128_si256(flat.packed);
        for (; i + 8 <= count; i += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + i), eight);
    }
    for (; i < count; i += 4) flat.Blend(at + i);
}

// Chunks [from, to) of four texels of the blended row: the two picture rows' texels weighed by
// the vertical weights `wy`, a texel's four 16-bit samples an entry. Reads up to three texels
// past the last: the picture keeps spare pixels at its end.
LUMIVALE_AVX2 LUMIVALE_INLINE void BlendChunksAvx2(const uint32_t* top, const uint32_t* bottom,
                                                   __m256i wy, int from, int to, int64_t* blended) {
    for (int c = from; c < to; ++c) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 4 * c));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 4 * c));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(blended + 4 * c),
            _mm256_maddubs_epi16(_mm256_set_m128i(_mm_unpackhi_epi8(a, b), _mm_unpacklo_epi8(a, b)),
                                 wy));
    }
}

// Groups [from, to) of a row sampled from its blended row: each view pixel weighs its two
// neighbours there. Every group is blended, even where all four samples are transparent (which
// leaves the view as it is): these are the pictures' edges and fine detail, where a test for
// transparent groups is mispredicted too often to pay, on the crowd and on figures' parts alike.
template <bool kCovers>
LUMIVALE_AVX2 LUMIVALE_INLINE void SampledGroupsAvx2(const int64_t* samples, const int32_t* texel,
                                                     const uint64_t* weight, int from, int to,
                                                     const Avx2Tint& k, uint32_t* row) {
    auto pair = [&](int i) {  // a view pixel's left and right samples
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + texel[i]));
    };
    for (int i = 4 * from; i < 4 * to; i += 4) {
        const __m256i a = _mm256_set_m128i(pair(i + 2), pair(i)),
                      b = _mm256_set_m128i(pair(i + 3), pair(i + 1));
        const __m256i left = _mm256_unpacklo_epi64(a, b), right = _mm256_unpackhi_epi64(a, b);
        const __m256i h = _mm256_add_epi16(
            left,
            _mm256_mulhrs_epi16(_mm256_sub_epi16(right, left),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weight + i))));
        TintBlend4<kCovers>(h, k, row + i);
    }
}

// An unturned picture, stretched or squashed (a figure bobbing on the beat): per row, the two
// picture rows are first blended into one row of 16-bit samples, four texels at a time; each view
// pixel then only weighs two neighbours of that row. The arithmetic is the general loop's, so the
// pixels come out the same. Where the picture has a map of flat windows, the groups it settles
// (one colour, or nothing) take no texel work and their texels are not blended.
template <bool kCovers>
LUMIVALE_AVX2 void DrawUnturnedRowsAvx2(const Rows& rows, const AffineSource& source,
                                        const PremulTint& m, const Avx2Tint& tint, uint32_t* dst,
                                        int dstPitch) {
    const Avx2Tint k = tint;  // kept in registers, as above
    thread_local ColumnTable columns;
    thread_local StretchedGroups groups;
    thread_local std::vector<int64_t> blended;  // a texel's four 16-bit samples an entry
    // Another picture or placement may have left the same columns: built afresh each draw.
    columns.x1 = columns.x0 - 1;
    for (int y = rows.y0; y < rows.y1; ++y) {
        int x0, x1;
        int32_t u0, v0;
        if (!rows.Span(y, x0, x1, u0, v0)) continue;
        if (x0 != columns.x0 || x1 != columns.x1 || u0 != columns.u0) {
            columns.Build(x0, x1, u0, rows.du);
            blended.resize(static_cast<size_t>(columns.last - columns.first + 8));
            groups.Forget();
        }
        const int cellRow = (v0 >> kFixedBits) >> AffineSource::kBlockShift;
        if (!groups.Holds(cellRow)) groups.Build(source, columns, cellRow);
        uint32_t* row = PixelRow(dst, dstPitch, y);
        // Of the row after next, only what will be drawn: much of a crowd's row is empty sky.
        if (y + 2 < rows.y1)
            for (const StretchedGroups::Run& run : groups.Runs())
                if (run.colour != 0)
                    PrefetchRow(PixelRow(row + x0 + 4 * run.from, dstPitch, 2),
                                4 * (run.to - run.from));
        const uint32_t* top = source.pixels.data() +
                              static_cast<std::ptrdiff_t>(v0 >> kFixedBits) * source.stride +
                              columns.first;
        const uint32_t* bottom = top + source.stride;
        const int fy = (v0 >> 10) & 63;
        const __m256i wy = _mm256_set1_epi16(static_cast<short>(fy << 8 | (64 - fy)));
        int64_t* samples = blended.data();
        for (const StretchedGroups::Chunks& c : groups.Blended())
            BlendChunksAvx2(top, bottom, wy, c.from, c.to, samples);
        const int32_t* texel = columns.texel.data();
        const uint64_t* weight = columns.weight.data();
        for (const StretchedGroups::Run& run : groups.Runs()) {
            if (run.colour == 0) continue;  // nothing shows
            if (run.colour != AffineSource::kMixedBlock)
                FlatGroupsAvx2(run.colour, k, row + x0 + 4 * run.from, 4 * (run.to - run.from));
            else
                SampledGroupsAvx2<kCovers>(samples, texel, weight, run.from, run.to, k, row + x0);
        }
        const int i = columns.Pixels() & ~3;
        RowEnd(source, m, k, rows.du, 0, x0 + i, x1, u0 + rows.du * i, v0, row);
    }
}

LUMIVALE_AVX2 void DrawAvx2(const Rows& rows, const AffineSource& source, const PremulTint& m,
                            uint32_t* dst, int dstPitch) {
    const Avx2Tint k = MakeAvx2Tint(m, gShortcutsAllowed);
    // Past four texels a pixel the blended rows would cost more than they save.
    // With a map, the groups left to sample are edges: no test for opaque ones there either.
    if (gShortcutsAllowed && rows.Unturned() && std::abs(rows.du) <= (4 << kFixedBits))
        return k.covers && source.blocks.empty()
                   ? DrawUnturnedRowsAvx2<true>(rows, source, m, k, dst, dstPitch)
                   : DrawUnturnedRowsAvx2<false>(rows, source, m, k, dst, dstPitch);
    // Checking for opaque samples costs a little on every pixel, and looking groups up in the
    // map a little on every group: each only where it can pay.
    if (Avx2Blocks::Usable(source, rows))
        return k.covers ? DrawRowsAvx2<true, true>(rows, source, k, dst, dstPitch)
                        : DrawRowsAvx2<false, true>(rows, source, k, dst, dstPitch);
    k.covers ? DrawRowsAvx2<true, false>(rows, source, k, dst, dstPitch)
             : DrawRowsAvx2<false, false>(rows, source, k, dst, dstPitch);
}

#endif

// Two pixels at a time with SSE2, the odd one alone.
void DrawRows(const Rows& rows, const AffineSource& source, const PremulTint& mod, uint32_t* dst,
              int dstPitch) {
    const uint32_t* base = source.pixels.data();
    const int stride = source.stride;
    const int32_t du = rows.du, dv = rows.dv;
#if defined(__SSE2__)
    const __m128i modv = _mm_set_epi16(static_cast<short>(mod.a), static_cast<short>(mod.r),
                                       static_cast<short>(mod.g), static_cast<short>(mod.b),
                                       static_cast<short>(mod.a), static_cast<short>(mod.r),
                                       static_cast<short>(mod.g), static_cast<short>(mod.b));
#endif
    for (int y = rows.y0; y < rows.y1; ++y) {
        int x0, x1;
        int32_t u, v;
        if (!rows.Span(y, x0, x1, u, v)) continue;
        uint32_t* row = PixelRow(dst, dstPitch, y);
        int x = x0;
#if defined(__SSE2__)
        for (; x + 1 <= x1; x += 2, u += 2 * du, v += 2 * dv)
            BlendTwo(base, stride, u, v, u + du, v + dv, modv, row + x);
#endif
        for (; x <= x1; ++x, u += du, v += dv)
            row[x] = SampleBlend(base, stride, u, v, mod, row[x]);
    }
}

}  // namespace

void AllowAffineShortcuts(bool allowed) {
    gShortcutsAllowed = allowed;
}

void AffineBlit(const AffineSource& source, const AffinePlacement& placement, uint32_t* dst,
                int dstPitch, ClipRect clip, BlitTint tint) {
    if (source.pixels.empty() || tint.a == 0 || clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
    const ClipRect box = gShortcutsAllowed ? ClipRect{source.visibleX0, source.visibleY0,
                                                      source.visibleX1, source.visibleY1}
                                           : ClipRect{0, 0, source.width, source.height};
    Rows rows;
    if (!rows.Init(placement, box, clip)) return;
    const PremulTint mod(tint);
#if defined(LUMIVALE_AFFINE_AVX2)
    if (WideLoopsUsable()) return DrawAvx2(rows, source, mod, dst, dstPitch);
#endif
    DrawRows(rows, source, mod, dst, dstPitch);
}

}  // namespace platform::sdl
