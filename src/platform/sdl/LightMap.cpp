#include "platform/sdl/LightMap.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "platform/sdl/PixelRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace platform::sdl {
namespace {
constexpr int kOne = 256;

uint16_t ToFixed(float v) {
    v = std::clamp(v, 0.0f, LightMap::kMaxLight);
    return static_cast<uint16_t>(v * kOne + 0.5f);
}

// Scalar form of one pixel: colour x (1 + (light - 1) x alpha).
uint32_t LightPixel(uint32_t px, uint16_t lr, uint16_t lg, uint16_t lb) {
    int a = static_cast<int>(px >> 24);
    auto channel = [a](int c, int l) {
        int eff = kOne + (((l - kOne) * a) >> 8);
        int v = (c * eff) >> 8;
        return static_cast<uint32_t>(v > 255 ? 255 : v);
    };
    uint32_t r = channel((px >> 16) & 255, lr), g = channel((px >> 8) & 255, lg),
             b = channel(px & 255, lb);
    return (px & 0xff000000u) | (r << 16) | (g << 8) | b;
}

#if defined(__SSE2__)
// Four pixels at a time from `x` (a multiple of the cell size) to `x1`; returns where it stopped.
// Four pixels share two cells (or one): unpack to 16 bits (value << 8), blend the light with
// alpha, multiply-high, pack with saturation.
int LightSse2(const uint32_t* in, uint32_t* out, int x, int x1, const uint16_t* cells,
              bool quarter) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(kOne);
    for (; x + 4 <= x1; x += 4) {
        __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        __m128i lo = _mm_unpacklo_epi8(zero, px), hi = _mm_unpackhi_epi8(zero, px);
        __m128i llo, lhi;
        if (quarter) {  // four pixels, one cell (cell x / 4 starts at cells + x)
            __m128i cell = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cells + x));
            llo = lhi = _mm_unpacklo_epi64(cell, cell);
        } else {  // two cells from cell x / 2
            __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + 2 * x));
            llo = _mm_unpacklo_epi64(two, two);
            lhi = _mm_unpackhi_epi64(two, two);
        }
        // Alpha of each pixel in all four lanes of it, times 16: (a << 8) >> 4.
        __m128i alo = _mm_srli_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF), 4);
        __m128i ahi = _mm_srli_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF), 4);
        // effective = 1 + (light - 1) * alpha / 256; both factors pre-shifted by 4 so the signed
        // high multiply yields exactly that without overflowing 16 bits.
        __m128i elo =
            _mm_add_epi16(one, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(llo, one), 4), alo));
        __m128i ehi =
            _mm_add_epi16(one, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(lhi, one), 4), ahi));
        __m128i rlo = _mm_mulhi_epu16(lo, elo), rhi = _mm_mulhi_epu16(hi, ehi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(rlo, rhi));
    }
    return x;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define LUMIVALE_LIGHT_AVX2 1
// The same arithmetic eight pixels at a time with 256-bit registers, for processors that have
// them (checked once at run time). Each 128-bit lane unpacks pixels 0-1 and 4-5 (low) and 2-3 and
// 6-7 (high), so the cells are spread to match.
__attribute__((target("avx2"))) int LightAvx2(const uint32_t* in, uint32_t* out, int x, int x1,
                                              const uint16_t* cells, bool quarter) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi16(kOne);
    for (; x + 8 <= x1; x += 8) {
        __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        __m256i lo = _mm256_unpacklo_epi8(zero, px), hi = _mm256_unpackhi_epi8(zero, px);
        __m256i llo, lhi;
        if (quarter) {  // cells x / 4 and x / 4 + 1: c0 c0 | c1 c1 for both halves
            __m256i two = _mm256_castsi128_si256(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + x)));
            llo = lhi = _mm256_permute4x64_epi64(two, 0x50);
        } else {  // cells x / 2 .. x / 2 + 3: c0 c0 | c2 c2 low, c1 c1 | c3 c3 high
            __m256i four = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + 2 * x));
            llo = _mm256_permute4x64_epi64(four, 0xA0);
            lhi = _mm256_permute4x64_epi64(four, 0xF5);
        }
        __m256i alo =
            _mm256_srli_epi16(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lo, 0xFF), 0xFF), 4);
        __m256i ahi =
            _mm256_srli_epi16(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(hi, 0xFF), 0xFF), 4);
        __m256i elo = _mm256_add_epi16(
            one, _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(llo, one), 4), alo));
        __m256i ehi = _mm256_add_epi16(
            one, _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(lhi, one), 4), ahi));
        __m256i rlo = _mm256_mulhi_epu16(lo, elo), rhi = _mm256_mulhi_epu16(hi, ehi);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_packus_epi16(rlo, rhi));
    }
    return x;
}

bool gAvx2Allowed = true;

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && gAvx2Allowed;
}
#endif

// Lights pixels [x, x1) of a row (x a multiple of the cell size `cellSize`) whose cells, four
// 8.8 values each (b, g, r, a), start at `cells`.
void LightRun(const uint32_t* in, uint32_t* out, int x, int x1, const uint16_t* cells,
              int cellSize) {
#if defined(LUMIVALE_LIGHT_AVX2)
    if (HasAvx2()) x = LightAvx2(in, out, x, x1, cells, cellSize == 4);
#endif
#if defined(__SSE2__)
    x = LightSse2(in, out, x, x1, cells, cellSize == 4);
#endif
    for (; x < x1; ++x) {
        const uint16_t* c = cells + 4 * (x / cellSize);
        out[x] = LightPixel(in[x], c[2], c[1], c[0]);
    }
}

// One light along one row of cells: its distance `dy` below the row (world units) and its shape.
struct RowLight {
    float dy, innerRadius, radialScale, dirX, dirY, cosOuter, coneScale;
    bool cone;
    engine::Color c;
};

#if defined(__SSE2__)
// The attenuation at four cells `dx` (world units) right of the light: radial, then the cone's.
inline __m128 Attenuation4(const RowLight& l, __m128 dx) {
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1);
    const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_set1_ps(l.dy * l.dy + 1e-12f)));
    const __m128 t = _mm_min_ps(
        one, _mm_max_ps(zero, _mm_sub_ps(one, _mm_mul_ps(_mm_sub_ps(d, _mm_set1_ps(l.innerRadius)),
                                                         _mm_set1_ps(l.radialScale)))));
    __m128 att = _mm_mul_ps(t, t);
    if (l.cone) {
        __m128 cosA = _mm_div_ps(
            _mm_add_ps(_mm_mul_ps(dx, _mm_set1_ps(l.dirX)), _mm_set1_ps(l.dy * l.dirY)), d);
        __m128 u =
            _mm_min_ps(one, _mm_max_ps(zero, _mm_mul_ps(_mm_sub_ps(cosA, _mm_set1_ps(l.cosOuter)),
                                                        _mm_set1_ps(l.coneScale))));
        att =
            _mm_mul_ps(att, _mm_mul_ps(_mm_mul_ps(u, u),
                                       _mm_sub_ps(_mm_set1_ps(3), _mm_mul_ps(_mm_set1_ps(2), u))));
    }
    return att;
}
#endif

#if defined(LUMIVALE_LIGHT_AVX2)
// The same eight cells at a time, to the bit: the same operations lane by lane (no fused
// multiply-add) and the same distances, the upper four lanes one four-cell step past the lower.
// Adds from cell x while eight cells remain before `end`; returns where it stopped, with `dx` at
// that cell.
__attribute__((target("avx2"))) int AddRowAvx2(const RowLight& l, float* rr, float* gg, float* bb,
                                               int x, int end, __m128& dx, __m128 step4) {
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1);
    const __m256 dy2 = _mm256_set1_ps(l.dy * l.dy + 1e-12f), dyDirY = _mm256_set1_ps(l.dy * l.dirY);
    const __m256 inner = _mm256_set1_ps(l.innerRadius), rscale = _mm256_set1_ps(l.radialScale);
    const __m256 dirX = _mm256_set1_ps(l.dirX), cosOuter = _mm256_set1_ps(l.cosOuter),
                 cscale = _mm256_set1_ps(l.coneScale);
    const __m256 three = _mm256_set1_ps(3), two = _mm256_set1_ps(2);
    const __m256 cr = _mm256_set1_ps(l.c.r), cg = _mm256_set1_ps(l.c.g), cb = _mm256_set1_ps(l.c.b);
    for (; x + 8 <= end; x += 8) {
        const __m128 upper = _mm_add_ps(dx, step4);
        const __m256 dx8 = _mm256_insertf128_ps(_mm256_castps128_ps256(dx), upper, 1);
        dx = _mm_add_ps(upper, step4);
        const __m256 d = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dx8, dx8), dy2));
        const __m256 t = _mm256_min_ps(
            one, _mm256_max_ps(zero,
                               _mm256_sub_ps(one, _mm256_mul_ps(_mm256_sub_ps(d, inner), rscale))));
        __m256 att = _mm256_mul_ps(t, t);
        if (l.cone) {
            __m256 cosA = _mm256_div_ps(_mm256_add_ps(_mm256_mul_ps(dx8, dirX), dyDirY), d);
            __m256 u = _mm256_min_ps(
                one, _mm256_max_ps(zero, _mm256_mul_ps(_mm256_sub_ps(cosA, cosOuter), cscale)));
            att = _mm256_mul_ps(att, _mm256_mul_ps(_mm256_mul_ps(u, u),
                                                   _mm256_sub_ps(three, _mm256_mul_ps(two, u))));
        }
        _mm256_storeu_ps(rr + x, _mm256_add_ps(_mm256_loadu_ps(rr + x), _mm256_mul_ps(cr, att)));
        _mm256_storeu_ps(gg + x, _mm256_add_ps(_mm256_loadu_ps(gg + x), _mm256_mul_ps(cg, att)));
        _mm256_storeu_ps(bb + x, _mm256_add_ps(_mm256_loadu_ps(bb + x), _mm256_mul_ps(cb, att)));
    }
    return x;
}
#endif

#if defined(__SSE2__)
// Four cells from the three planes' values (already clamped, times 256, plus a half): to 8.8
// fixed point, interleaved as B, G, R, A.
inline void StoreCells4(__m128 r, __m128 g, __m128 b, uint16_t* out) {
    const __m128i alpha = _mm_set1_epi16(kOne);
    auto fixed = [](__m128 v) {
        __m128i i = _mm_cvttps_epi32(v);
        return _mm_packs_epi32(i, i);
    };
    __m128i bg = _mm_unpacklo_epi16(fixed(b), fixed(g)), ra = _mm_unpacklo_epi16(fixed(r), alpha);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi32(bg, ra));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi32(bg, ra));
}
#endif

#if defined(LUMIVALE_LIGHT_AVX2)
// Eight cells of a plane clamped and scaled in 256-bit registers; the plane goes back to zero.
__attribute__((target("avx2"))) inline __m256 Scaled8(float* plane, float base) {
    const __m256 zero = _mm256_setzero_ps();
    __m256 v = _mm256_min_ps(
        _mm256_set1_ps(LightMap::kMaxLight),
        _mm256_max_ps(zero, _mm256_add_ps(_mm256_set1_ps(base), _mm256_loadu_ps(plane))));
    _mm256_storeu_ps(plane, zero);
    return _mm256_add_ps(_mm256_mul_ps(v, _mm256_set1_ps(kOne)), _mm256_set1_ps(0.5f));
}

// Eight cells at a time: the same clamp and scale as four at a time, stored four by four.
__attribute__((target("avx2"))) int ConvertAvx2(float* rr, float* gg, float* bb, uint16_t* out,
                                                int x, int hi, engine::Color a) {
    for (; x + 8 <= hi; x += 8) {
        __m256 r = Scaled8(rr + x, a.r), g = Scaled8(gg + x, a.g), b = Scaled8(bb + x, a.b);
        StoreCells4(_mm256_castps256_ps128(r), _mm256_castps256_ps128(g), _mm256_castps256_ps128(b),
                    out + 4 * x);
        StoreCells4(_mm256_extractf128_ps(r, 1), _mm256_extractf128_ps(g, 1),
                    _mm256_extractf128_ps(b, 1), out + 4 * x + 16);
    }
    return x;
}
#endif

// Cells [x, hi) of a row from what the lights added plus the ambient light `a`, clamped and in 8.8
// fixed point (four values a cell: b, g, r, a); the planes go back to zero for the next frame.
void ConvertRun(float* rr, float* gg, float* bb, uint16_t* out, int x, int hi, engine::Color a) {
#if defined(LUMIVALE_LIGHT_AVX2)
    if (HasAvx2()) x = ConvertAvx2(rr, gg, bb, out, x, hi, a);
#endif
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(LightMap::kMaxLight),
                 scale = _mm_set1_ps(kOne), half = _mm_set1_ps(0.5f);
    auto scaled = [&](float* plane, float base) {
        __m128 v =
            _mm_min_ps(top, _mm_max_ps(zero, _mm_add_ps(_mm_set1_ps(base), _mm_loadu_ps(plane))));
        _mm_storeu_ps(plane, zero);
        return _mm_add_ps(_mm_mul_ps(v, scale), half);
    };
    for (; x + 4 <= hi; x += 4)
        StoreCells4(scaled(rr + x, a.r), scaled(gg + x, a.g), scaled(bb + x, a.b), out + 4 * x);
#endif
    for (; x < hi; ++x) {
        uint16_t* cell = out + 4 * x;
        cell[0] = ToFixed(a.b + bb[x]);
        cell[1] = ToFixed(a.g + gg[x]);
        cell[2] = ToFixed(a.r + rr[x]);
        cell[3] = kOne;
        rr[x] = gg[x] = bb[x] = 0;
    }
}

// The cells a light can reach, row by row: its circle, or for a spot light the convex wedge of its
// cone (a polygon around the arc, slightly outside it), in cell coordinates (y down).
struct Span {
    float cx, cy, r;
    bool wedge = false;
    std::vector<std::pair<float, float>> poly;
    float minY = 0, maxY = 0;

    static Span Of(const engine::LightShape& s, float cx, float cy, float r) {
        Span span;
        span.cx = cx;
        span.cy = cy;
        span.r = r;
        span.minY = cy - r;
        span.maxY = cy + r;
        if (s.cosOuter < 0) return span;  // wider than a half circle: the circle
        float half = std::acos(s.cosOuter);
        float axis = std::atan2(-s.dirY, s.dirX);  // screen y runs down
        constexpr int kSteps = 8;
        float step = 2 * half / kSteps, reach = r / std::cos(step / 2);
        span.poly.push_back({cx, cy});
        for (int i = 0; i <= kSteps; ++i) {
            float a = axis - half + step * i;
            span.poly.push_back({cx + reach * std::cos(a), cy + reach * std::sin(a)});
        }
        span.wedge = true;
        span.minY = span.maxY = cy;
        for (auto& p : span.poly) {
            span.minY = std::min(span.minY, p.second);
            span.maxY = std::max(span.maxY, p.second);
        }
        return span;
    }
    // The x range of row `y` inside the circle (and the wedge); false when the row misses it.
    bool Row(float y, float& lo, float& hi) const {
        float dy = y - cy;
        if (dy * dy > r * r) return false;
        float half = std::sqrt(r * r - dy * dy) + 1;
        lo = cx - half;
        hi = cx + half;
        if (!wedge) return true;
        float wl = 1e30f, wh = -1e30f;
        for (size_t i = 0; i < poly.size(); ++i) {
            auto a = poly[i], b = poly[(i + 1) % poly.size()];
            if ((a.second - y) * (b.second - y) > 0 || a.second == b.second) {
                if (a.second == y) wl = std::min(wl, a.first), wh = std::max(wh, a.first);
                continue;
            }
            float x = a.first + (b.first - a.first) * (y - a.second) / (b.second - a.second);
            wl = std::min(wl, x);
            wh = std::max(wh, x);
        }
        if (wl > wh) return false;
        lo = std::max(lo, wl - 1);
        hi = std::min(hi, wh + 1);
        return lo <= hi;
    }
};
}  // namespace

void LightMap::Build(const engine::FrameDrawList& frame, int viewWidth, int viewHeight) {
    downscale_ = DownscaleFor(viewHeight);
    int w = (viewWidth + downscale_ - 1) / downscale_,
        h = (viewHeight + downscale_ - 1) / downscale_;
    const Cell ambient{ToFixed(frame.ambient.b), ToFixed(frame.ambient.g), ToFixed(frame.ambient.r),
                       kOne};
    // Rows get one extra cell so the pixel loop may read two cells at the last column.
    if (w != width_ || h != height_ || !(frame.ambient == ambient_)) {
        width_ = w;
        height_ = h;
        ambient_ = frame.ambient;
        size_t n = static_cast<size_t>(w) * h;
        red_.assign(n, 0);
        green_.assign(n, 0);
        blue_.assign(n, 0);
        cells_.assign(static_cast<size_t>(w + 1) * h, ambient);
        ambientIsOne_ = ambient.r == kOne && ambient.g == kOne && ambient.b == kOne;
        previousSpans_.assign(h, {0, 0});
        spans_.assign(h, {0, 0});
    }
    for (auto& span : spans_) span = {0, 0};
    float ppu = viewHeight / (frame.orthographicSize * 2);
    float camX = frame.cameraPosition.x, camY = frame.cameraPosition.y;
    for (const auto& light : frame.lights) {
        const auto& s = light.shape;
        float cx = (viewWidth * 0.5f + (s.x - camX) * ppu) / downscale_;
        float cy = (viewHeight * 0.5f - (s.y - camY) * ppu) / downscale_;
        float rc = s.radius * ppu / downscale_ + 1;
        AddLight(s, light.contribution, cx, cy, rc, ppu, camX, camY, viewWidth, viewHeight);
    }
    for (int y = 0; y < height_; ++y) {
        auto [lo, hi] = spans_[y];
        auto [lastLo, lastHi] = previousSpans_[y];
        Cell* out = cells_.data() + static_cast<size_t>(y) * (width_ + 1);
        // Cells lit last frame and not this one go back to the ambient light.
        if (lo >= hi) lo = hi = lastHi;
        std::fill(out + lastLo, out + std::max(lastLo, std::min(lastHi, lo)), ambient);
        std::fill(out + std::min(lastHi, std::max(lastLo, hi)), out + lastHi, ambient);
        const size_t base = static_cast<size_t>(y) * width_;
        ConvertRun(red_.data() + base, green_.data() + base, blue_.data() + base,
                   reinterpret_cast<uint16_t*>(out), lo, hi, frame.ambient);
    }
    std::swap(spans_, previousSpans_);
}

void LightMap::AddLight(const engine::LightShape& s, engine::Color c, float cx, float cy, float rc,
                        float ppu, float camX, float camY, int viewWidth, int viewHeight) {
    Span span = Span::Of(s, cx, cy, rc);
    int y0 = std::max(0, static_cast<int>(std::floor(span.minY)));
    int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(span.maxY)));
    // World coordinates of cell centres are linear in the cell index.
    const float step = downscale_ / ppu;
    const float wx0 = camX + (0.5f * downscale_ - viewWidth * 0.5f) / ppu;
    const bool cone = s.cosOuter > -1;
    const float coneScale = cone ? 1 / (s.cosInner - s.cosOuter) : 0;
    const float radialScale = 1 / (s.radius - s.innerRadius);
    for (int y = y0; y <= y1; ++y) {
        float lo, hi;
        if (!span.Row(y + 0.5f, lo, hi)) continue;
        int x0 = std::max(0, static_cast<int>(std::floor(lo))),
            x1 = std::min(width_ - 1, static_cast<int>(std::ceil(hi)));
        if (x0 > x1) continue;
        auto& lit = spans_[y];
        if (lit.first >= lit.second)
            lit = {x0, x1 + 1};
        else
            lit = {std::min(lit.first, x0), std::max(lit.second, x1 + 1)};
        const float dy = camY - ((y + 0.5f) * downscale_ - viewHeight * 0.5f) / ppu - s.y;
        size_t base = static_cast<size_t>(y) * width_;
        float* rr = red_.data() + base;
        float* gg = green_.data() + base;
        float* bb = blue_.data() + base;
        int x = x0;
#if defined(__SSE2__)
        // Four cells at a time; cells past the radius or outside the cone weigh 0. The distance
        // to the light steps four cells at a time, in the same order on every path.
        const RowLight row{dy,         s.innerRadius, radialScale, s.dirX, s.dirY,
                           s.cosOuter, coneScale,     cone,        c};
        const __m128 vstep = _mm_set1_ps(step * 4);
        __m128 dx = _mm_add_ps(_mm_set1_ps(wx0 + x * step - s.x),
                               _mm_mul_ps(_mm_set_ps(3, 2, 1, 0), _mm_set1_ps(step)));
#if defined(LUMIVALE_LIGHT_AVX2)
        if (HasAvx2()) x = AddRowAvx2(row, rr, gg, bb, x, x1 + 1, dx, vstep);
#endif
        for (; x + 4 <= x1 + 1; x += 4, dx = _mm_add_ps(dx, vstep)) {
            const __m128 att = Attenuation4(row, dx);
            _mm_storeu_ps(rr + x,
                          _mm_add_ps(_mm_loadu_ps(rr + x), _mm_mul_ps(_mm_set1_ps(c.r), att)));
            _mm_storeu_ps(gg + x,
                          _mm_add_ps(_mm_loadu_ps(gg + x), _mm_mul_ps(_mm_set1_ps(c.g), att)));
            _mm_storeu_ps(bb + x,
                          _mm_add_ps(_mm_loadu_ps(bb + x), _mm_mul_ps(_mm_set1_ps(c.b), att)));
        }
#endif
        for (; x <= x1; ++x) {
            float att = s.Attenuation(wx0 + x * step, s.y + dy);
            rr[x] += c.r * att;
            gg[x] += c.g * att;
            bb[x] += c.b * att;
        }
    }
}

engine::Color LightMap::At(int x, int y) const {
    if (width_ == 0) return {1, 1, 1, 1};
    int cx = std::clamp(x / downscale_, 0, width_ - 1),
        cy = std::clamp(y / downscale_, 0, height_ - 1);
    const Cell& c = cells_[static_cast<size_t>(cy) * (width_ + 1) + cx];
    return {c.r / float(kOne), c.g / float(kOne), c.b / float(kOne), 1};
}

void LightMap::Apply(uint32_t* pixels, int pitch, int viewWidth, int viewHeight) const {
    if (width_ == 0) return;
    for (int y = 0; y < viewHeight; ++y) {
        uint32_t* row = PixelRow(pixels, pitch, y);
        ApplyRow(row, row, y, viewWidth);
    }
}

void LightMap::ApplyRow(const uint32_t* in, uint32_t* out, int y, int viewWidth) const {
    auto copy = [&](int from, int to) {
        if (in != out && from < to) std::copy(in + from, in + to, out + from);
    };
    if (width_ == 0) return copy(0, viewWidth);
    const int cy = std::clamp(y / downscale_, 0, height_ - 1);
    const auto* cells =
        reinterpret_cast<const uint16_t*>(cells_.data() + static_cast<size_t>(cy) * (width_ + 1));
    int x0 = 0, x1 = viewWidth;
    if (ambientIsOne_) {  // only the cells lights reached change anything
        auto [lo, hi] = previousSpans_[cy];
        x0 = std::min(lo * downscale_, viewWidth);
        x1 = std::min(hi * downscale_, viewWidth);
        if (x0 >= x1) return copy(0, viewWidth);
        copy(0, x0);
        copy(x1, viewWidth);
    }
    LightRun(in, out, x0, x1, cells, downscale_);
}

void LightMap::AllowAvx2(bool allowed) {
#if defined(LUMIVALE_LIGHT_AVX2)
    gAvx2Allowed = allowed;
#else
    (void)allowed;
#endif
}

}  // namespace platform::sdl
