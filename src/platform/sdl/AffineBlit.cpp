#include "platform/sdl/AffineBlit.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::sdl {
namespace {

// 0..255 to 0..256, so that 255 multiplies exactly by one.
inline int Scale256(int v) {
    return v + (v >> 7);
}

constexpr int kFixedBits = 16;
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
inline uint32_t SampleBlend(const uint32_t* base, int stride, int32_t u, int32_t v,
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

inline int FloorToInt(double v) {
    int i = static_cast<int>(v);
    return i - (v < i);
}

// The pixels x of a row (an inclusive range, narrowed in place) where start + x * step lies in
// [lo, hi]; `inverse` is 1 / step, worked out once per picture.
bool SolveSpan(double start, double step, double inverse, double lo, double hi, int& x0, int& x1) {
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

#if defined(__SSE2__)
// Two pixels at (ua, va) and (ub, vb), tinted, blended onto the two view pixels at `d`.
inline void BlendTwo(const uint32_t* base, int stride, int32_t ua, int32_t va, int32_t ub,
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
    __m128i h = lerp(_mm_unpacklo_epi64(va2, vb2), _mm_unpackhi_epi64(va2, vb2), fx);
    // Tint, then over: t + d - d * alpha(t).
    __m128i t = _mm_mulhi_epu16(_mm_slli_epi16(h, 8), mod);
    __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xFF), 0xFF);
    sa = _mm_add_epi16(sa, _mm_srli_epi16(sa, 7));
    __m128i dst = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d)), zero);
    __m128i out = _mm_add_epi16(t, _mm_sub_epi16(dst, _mm_srli_epi16(_mm_mullo_epi16(dst, sa), 8)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(out, out));
}
#endif

}  // namespace

AffineSource AffineSource::From(const uint32_t* pixels, int pitch, int width, int height) {
    AffineSource s;
    if (width <= 0 || height <= 0) return s;
    s.width = width;
    s.height = height;
    s.stride = width + 2;
    s.pixels.assign(static_cast<size_t>(s.stride) * (height + 2), 0);
    for (int y = 0; y < height; ++y) {
        auto* from = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                       static_cast<size_t>(y) * pitch);
        uint32_t* to = s.pixels.data() + static_cast<size_t>(y + 1) * s.stride + 1;
        for (int x = 0; x < width; ++x) {
            const uint32_t px = from[x], a = px >> 24;
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            to[x] = (a << 24) | (pre((px >> 16) & 255) << 16) | (pre((px >> 8) & 255) << 8) |
                    pre(px & 255);
        }
    }
    return s;
}

void AffineBlit(const AffineSource& source, const AffinePlacement& placement, uint32_t* dst,
                int dstPitch, ClipRect clip, BlitTint tint) {
    if (source.pixels.empty() || tint.a == 0 || clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
    InverseMap m;
    if (!Invert(placement, m)) return;
    // Rows the picture (and its fading border) can reach.
    const float xs[4] = {0, static_cast<float>(source.width), 0, static_cast<float>(source.width)};
    const float ys[4] = {0, 0, static_cast<float>(source.height),
                         static_cast<float>(source.height)};
    float top = 1e30f, bottom = -1e30f, left = 1e30f, right = -1e30f;
    for (int i = 0; i < 4; ++i) {
        float px = placement.originX + xs[i] * placement.uAxisX + ys[i] * placement.vAxisX;
        float py = placement.originY + xs[i] * placement.uAxisY + ys[i] * placement.vAxisY;
        top = std::min(top, py), bottom = std::max(bottom, py);
        left = std::min(left, px), right = std::max(right, px);
    }
    const int y0 = std::max(clip.y0, static_cast<int>(std::floor(top)) - 2);
    const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(bottom)) + 2);
    const int xMin = std::max(clip.x0, static_cast<int>(std::floor(left)) - 2);
    const int xMax = std::min(clip.x1, static_cast<int>(std::ceil(right)) + 2) - 1;
    // Samples stay where both texels of a pair exist: [0, size + 1) in bordered coordinates. The
    // margin keeps fixed-point drift along a row inside; what it cuts off weighs almost nothing.
    constexpr double kMargin = 1.0 / 64;
    const double uHi = source.width + 1 - kMargin, vHi = source.height + 1 - kMargin;
    const int32_t du = static_cast<int32_t>(std::lround(m.dudx * kFixedOne));
    const int32_t dv = static_cast<int32_t>(std::lround(m.dvdx * kFixedOne));
    const double invDudx = m.dudx != 0 ? 1 / m.dudx : 0, invDvdx = m.dvdx != 0 ? 1 / m.dvdx : 0;
    const PremulTint mod(tint);
    const uint32_t* base = source.pixels.data();
    const int stride = source.stride;
#if defined(__SSE2__)
    const __m128i modv = _mm_set_epi16(static_cast<short>(mod.a), static_cast<short>(mod.r),
                                       static_cast<short>(mod.g), static_cast<short>(mod.b),
                                       static_cast<short>(mod.a), static_cast<short>(mod.r),
                                       static_cast<short>(mod.g), static_cast<short>(mod.b));
#endif
    for (int y = y0; y < y1; ++y) {
        const double ru = m.u0 + m.dudy * y, rv = m.v0 + m.dvdy * y;
        int x0 = xMin, x1 = xMax;
        if (!SolveSpan(ru, m.dudx, invDudx, kMargin, uHi, x0, x1) ||
            !SolveSpan(rv, m.dvdx, invDvdx, kMargin, vHi, x0, x1))
            continue;
        int32_t u = static_cast<int32_t>((ru + m.dudx * x0) * kFixedOne + 0.5);
        int32_t v = static_cast<int32_t>((rv + m.dvdx * x0) * kFixedOne + 0.5);
        // Rounding may leave the last pixel a hair outside: trim it rather than read past the
        // picture.
        const int32_t uMax = (source.width + 1) << kFixedBits, vMax = (source.height + 1)
                                                                      << kFixedBits;
        auto inside = [&](int x) {
            int64_t uu = u + static_cast<int64_t>(du) * (x - x0),
                    vv = v + static_cast<int64_t>(dv) * (x - x0);
            return uu >= 0 && vv >= 0 && uu < uMax && vv < vMax;
        };
        while (x1 >= x0 && !inside(x1)) --x1;
        if (x1 < x0 || !inside(x0)) continue;
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) +
                                                    static_cast<size_t>(y) * dstPitch);
        int x = x0;
#if defined(__SSE2__)
        for (; x + 1 <= x1; x += 2, u += 2 * du, v += 2 * dv)
            BlendTwo(base, stride, u, v, u + du, v + dv, modv, row + x);
#endif
        for (; x <= x1; ++x, u += du, v += dv)
            row[x] = SampleBlend(base, stride, u, v, mod, row[x]);
    }
}

}  // namespace platform::sdl
