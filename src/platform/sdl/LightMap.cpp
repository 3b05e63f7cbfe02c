#include "platform/sdl/LightMap.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "platform/sdl/LightPixels.h"
#include "platform/sdl/PixelRows.h"
#include "platform/sdl/WideLoops.h"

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

// A cell holds (light - 1) x 16 in 8.8 fixed point, what the pixel loops multiply alpha by.
constexpr int kCellShift = 4;

int16_t ToCell(float v) {
    v = std::clamp(v, 0.0f, LightMap::kMaxLight);
    return static_cast<int16_t>((static_cast<int>(v * kOne + 0.5f) - kOne) * (1 << kCellShift));
}

// Scalar form of one pixel: colour x (1 + (light - 1) x alpha), from cell values.
uint32_t LightPixel(uint32_t px, int16_t lr, int16_t lg, int16_t lb) {
    int a = static_cast<int>(px >> 24);
    auto channel = [a](int c, int k) {
        int eff = kOne + ((k * (a << kCellShift)) >> 16);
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
int LightSse2(const uint32_t* in, uint32_t* out, int x, int x1, const int16_t* cells,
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
        // effective = 1 + (light - 1) * alpha / 256; both factors pre-shifted by 4 (the cells
        // already are) so the signed high multiply yields exactly that without overflowing.
        __m128i elo = _mm_add_epi16(one, _mm_mulhi_epi16(llo, alo));
        __m128i ehi = _mm_add_epi16(one, _mm_mulhi_epi16(lhi, ahi));
        __m128i rlo = _mm_mulhi_epu16(lo, elo), rhi = _mm_mulhi_epu16(hi, ehi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(rlo, rhi));
    }
    return x;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define LUMIVALE_LIGHT_AVX2 1
// The same arithmetic eight pixels at a time with 256-bit registers, for processors that have
// them (checked once at run time).
__attribute__((target("avx2"))) int LightAvx2(const uint32_t* in, uint32_t* out, int x, int x1,
                                              const int16_t* cells, int cellSize) {
    const int valuesPerPixel = 4 / cellSize;  // x is a cell's first pixel
    for (; x + 8 <= x1; x += 8)
        LightPixels8(in + x, out + x, cells + valuesPerPixel * x, cellSize == 4);
    return x;
}
#endif

// Lights pixels [x, x1) of a row whose cells, four values each (b, g, r, a), start at `cells`,
// `cellSize` pixels a cell. The vector loops start at a cell's first pixel.
void LightRun(const uint32_t* in, uint32_t* out, int x, int x1, const int16_t* cells,
              int cellSize) {
    auto one = [&](int at) {
        const int16_t* c = cells + 4 * (at / cellSize);
        out[at] = LightPixel(in[at], c[2], c[1], c[0]);
    };
    for (; x < x1 && x % cellSize; ++x) one(x);
#if defined(LUMIVALE_LIGHT_AVX2)
    if (WideLoopsUsable()) x = LightAvx2(in, out, x, x1, cells, cellSize);
#endif
#if defined(__SSE2__)
    x = LightSse2(in, out, x, x1, cells, cellSize == 4);
#endif
    for (; x < x1; ++x) one(x);
}

// One light along one row of cells: the cells [x0, x1) it can reach, its distance `dy` below the
// row and `dx0` right of cell 0's centre (world units), `step` per cell, and its shape. `dy2` and
// `dyDirY` are worked out once a row: dy squared (plus a little, so d is never 0) and dy x dirY.
struct RowLight {
    int x0, x1;
    float dy, dy2, dyDirY, dx0, step, innerRadius, radialScale, dirX, dirY, cosOuter, coneScale;
    bool cone;
    engine::Color c;
};

// The scalar form of one cell, operation for operation as the vector loops have it (the same
// distances, no fused multiply-add), so every path gives the same light to the bit.
float Attenuation1(const RowLight& l, float dx) {
    const float d = std::sqrt(dx * dx + l.dy2);
    const float t = std::min(1.0f, std::max(0.0f, 1.0f - (d - l.innerRadius) * l.radialScale));
    float att = t * t;
    if (l.cone) {
        const float cosA = (dx * l.dirX + l.dyDirY) / d;
        const float u = std::min(1.0f, std::max(0.0f, (cosA - l.cosOuter) * l.coneScale));
        att = att * ((u * u) * (3.0f - 2.0f * u));
    }
    return att;
}

// A row's sums: what the lights add to each cell, one plane a channel. A row of them fits the
// first-level cache, unlike planes of the whole map.
struct RowSums {
    float *r, *g, *b;
};

// Adds light `l` to the sums of cells [x, end), one at a time.
void AddLightScalar(const RowLight& l, RowSums s, int x, int end) {
    for (; x < end; ++x) {
        const float att = Attenuation1(l, l.dx0 + static_cast<float>(x) * l.step);
        s.r[x] += l.c.r * att;
        s.g[x] += l.c.g * att;
        s.b[x] += l.c.b * att;
    }
}

// Cells [x, hi) from their sums over the ambient light `a`: clamped, as cell values.
void ConvertScalar(RowSums s, int x, int hi, engine::Color a, int16_t* out) {
    for (; x < hi; ++x) {
        int16_t* cell = out + 4 * x;
        cell[0] = ToCell(a.b + s.b[x]);
        cell[1] = ToCell(a.g + s.g[x]);
        cell[2] = ToCell(a.r + s.r[x]);
        cell[3] = 0;
    }
}

#if defined(__SSE2__)
// Four cells from the three sums' values (already clamped, times 256, plus a half): to cell
// values, interleaved as B, G, R, A (alpha 0: it stays as it is).
inline void StoreCells4(__m128 r, __m128 g, __m128 b, int16_t* out) {
    const __m128i one = _mm_set1_epi32(kOne);
    auto cell = [&](__m128 v) {
        return _mm_slli_epi32(_mm_sub_epi32(_mm_cvttps_epi32(v), one), kCellShift);
    };
    const __m128i bg = _mm_packs_epi32(cell(b), cell(g)),
                  r0 = _mm_packs_epi32(cell(r), _mm_setzero_si128());
    const __m128i br = _mm_unpacklo_epi16(bg, r0), g0 = _mm_unpackhi_epi16(bg, r0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(br, g0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi16(br, g0));
}

// The attenuation at four cells `dx` (world units) right of the light: radial, then the cone's.
inline __m128 Attenuation4(const RowLight& l, __m128 dx) {
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1);
    const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_set1_ps(l.dy2)));
    const __m128 t = _mm_min_ps(
        one, _mm_max_ps(zero, _mm_sub_ps(one, _mm_mul_ps(_mm_sub_ps(d, _mm_set1_ps(l.innerRadius)),
                                                         _mm_set1_ps(l.radialScale)))));
    __m128 att = _mm_mul_ps(t, t);
    if (l.cone) {
        __m128 cosA =
            _mm_div_ps(_mm_add_ps(_mm_mul_ps(dx, _mm_set1_ps(l.dirX)), _mm_set1_ps(l.dyDirY)), d);
        __m128 u =
            _mm_min_ps(one, _mm_max_ps(zero, _mm_mul_ps(_mm_sub_ps(cosA, _mm_set1_ps(l.cosOuter)),
                                                        _mm_set1_ps(l.coneScale))));
        att =
            _mm_mul_ps(att, _mm_mul_ps(_mm_mul_ps(u, u),
                                       _mm_sub_ps(_mm_set1_ps(3), _mm_mul_ps(_mm_set1_ps(2), u))));
    }
    return att;
}

// Four cells at a time from `x` while four remain before `end`, `dx` the distance at cell x;
// returns where it stopped, with `dx` there. The distance steps four cells at a time, in the same
// order on every path.
int AddLightSse2(const RowLight& light, RowSums s, int x, int end, __m128& dx) {
    const RowLight l = light;  // a copy the stores cannot alias, so its values stay in registers
    const __m128 step4 = _mm_set1_ps(4 * l.step);
    const __m128 cr = _mm_set1_ps(l.c.r), cg = _mm_set1_ps(l.c.g), cb = _mm_set1_ps(l.c.b);
    for (; x + 4 <= end; x += 4, dx = _mm_add_ps(dx, step4)) {
        const __m128 att = Attenuation4(l, dx);
        _mm_storeu_ps(s.r + x, _mm_add_ps(_mm_loadu_ps(s.r + x), _mm_mul_ps(cr, att)));
        _mm_storeu_ps(s.g + x, _mm_add_ps(_mm_loadu_ps(s.g + x), _mm_mul_ps(cg, att)));
        _mm_storeu_ps(s.b + x, _mm_add_ps(_mm_loadu_ps(s.b + x), _mm_mul_ps(cb, att)));
    }
    return x;
}

int ConvertSse2(RowSums s, int x, int hi, engine::Color a, int16_t* out) {
    const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(LightMap::kMaxLight),
                 scale = _mm_set1_ps(kOne), half = _mm_set1_ps(0.5f);
    auto scaled = [&](const float* sum, float base) {
        __m128 v =
            _mm_min_ps(top, _mm_max_ps(zero, _mm_add_ps(_mm_set1_ps(base), _mm_loadu_ps(sum))));
        return _mm_add_ps(_mm_mul_ps(v, scale), half);
    };
    for (; x + 4 <= hi; x += 4)
        StoreCells4(scaled(s.r + x, a.r), scaled(s.g + x, a.g), scaled(s.b + x, a.b), out + 4 * x);
    return x;
}
#endif

#if defined(LUMIVALE_LIGHT_AVX2)
// The same eight cells at a time, to the bit: the same operations lane by lane (no fused
// multiply-add) and the same distances, the upper four lanes one four-cell step past the lower.
__attribute__((target("avx2"))) int AddLightAvx2(const RowLight& light, RowSums s, int x, int end,
                                                 __m128& dx) {
    const RowLight l = light;
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1);
    const __m256 dy2 = _mm256_set1_ps(l.dy2), dyDirY = _mm256_set1_ps(l.dyDirY);
    const __m256 inner = _mm256_set1_ps(l.innerRadius), rscale = _mm256_set1_ps(l.radialScale);
    const __m256 dirX = _mm256_set1_ps(l.dirX), cosOuter = _mm256_set1_ps(l.cosOuter),
                 cscale = _mm256_set1_ps(l.coneScale);
    const __m256 three = _mm256_set1_ps(3), two = _mm256_set1_ps(2);
    const __m256 cr = _mm256_set1_ps(l.c.r), cg = _mm256_set1_ps(l.c.g), cb = _mm256_set1_ps(l.c.b);
    const __m128 step4 = _mm_set1_ps(4 * l.step);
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
        _mm256_storeu_ps(s.r + x, _mm256_add_ps(_mm256_loadu_ps(s.r + x), _mm256_mul_ps(cr, att)));
        _mm256_storeu_ps(s.g + x, _mm256_add_ps(_mm256_loadu_ps(s.g + x), _mm256_mul_ps(cg, att)));
        _mm256_storeu_ps(s.b + x, _mm256_add_ps(_mm256_loadu_ps(s.b + x), _mm256_mul_ps(cb, att)));
    }
    return x;
}

// Eight sums over the ambient light `base`, clamped and scaled like four at a time.
__attribute__((target("avx2"))) inline __m256 Scaled8(const float* sum, float base) {
    __m256 v =
        _mm256_min_ps(_mm256_set1_ps(LightMap::kMaxLight),
                      _mm256_max_ps(_mm256_setzero_ps(),
                                    _mm256_add_ps(_mm256_set1_ps(base), _mm256_loadu_ps(sum))));
    return _mm256_add_ps(_mm256_mul_ps(v, _mm256_set1_ps(kOne)), _mm256_set1_ps(0.5f));
}

// Eight cells as four at a time has them, the 128-bit lanes holding cells 0-3 and 4-7.
__attribute__((target("avx2"))) inline void StoreCells8(__m256 r, __m256 g, __m256 b,
                                                        int16_t* out) {
    const __m256i one = _mm256_set1_epi32(kOne);
    auto cell = [one](__m256 v) __attribute__((target("avx2"))) {
        return _mm256_slli_epi32(_mm256_sub_epi32(_mm256_cvttps_epi32(v), one), kCellShift);
    };
    const __m256i bg = _mm256_packs_epi32(cell(b), cell(g)),
                  r0 = _mm256_packs_epi32(cell(r), _mm256_setzero_si256());
    const __m256i br = _mm256_unpacklo_epi16(bg, r0), g0 = _mm256_unpackhi_epi16(bg, r0);
    const __m256i lo = _mm256_unpacklo_epi16(br, g0), hi = _mm256_unpackhi_epi16(br, g0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(lo, hi, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16),
                        _mm256_permute2x128_si256(lo, hi, 0x31));
}

__attribute__((target("avx2"))) int ConvertAvx2(RowSums s, int x, int hi, engine::Color a,
                                                int16_t* out) {
    for (; x + 8 <= hi; x += 8)
        StoreCells8(Scaled8(s.r + x, a.r), Scaled8(s.g + x, a.g), Scaled8(s.b + x, a.b),
                    out + 4 * x);
    return x;
}
#endif

// Cells [lo, hi) of a row under `lights`, added in their order into the row's sums, each over the
// cells it can reach, then converted.
void LightCells(const RowLight* lights, size_t n, RowSums s, int lo, int hi, engine::Color a,
                int16_t* out) {
    std::fill(s.r + lo, s.r + hi, 0.0f);
    std::fill(s.g + lo, s.g + hi, 0.0f);
    std::fill(s.b + lo, s.b + hi, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const RowLight& l = lights[i];
        int x = l.x0;
#if defined(__SSE2__)
        __m128 dx = _mm_add_ps(_mm_set1_ps(l.dx0 + static_cast<float>(x) * l.step),
                               _mm_mul_ps(_mm_set_ps(3, 2, 1, 0), _mm_set1_ps(l.step)));
#if defined(LUMIVALE_LIGHT_AVX2)
        if (WideLoopsUsable()) x = AddLightAvx2(l, s, x, l.x1, dx);
#endif
        x = AddLightSse2(l, s, x, l.x1, dx);
#endif
        AddLightScalar(l, s, x, l.x1);
    }
    int x = lo;
#if defined(LUMIVALE_LIGHT_AVX2)
    if (WideLoopsUsable()) x = ConvertAvx2(s, x, hi, a, out);
#endif
#if defined(__SSE2__)
    x = ConvertSse2(s, x, hi, a, out);
#endif
    ConvertScalar(s, x, hi, a, out);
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
// Where one light reaches, row by row, and its shape along a row.
struct Reach {
    Span span;
    int y0, y1;
    float dyTop, dyStep;  // the light's distance below row 0's centre, and per row
    RowLight row;         // all but the row's own cells and distance

    // The light along row `y` of a map `width` cells wide; false when it misses the row.
    bool On(int y, int width, RowLight& out) const {
        if (y < y0 || y > y1) return false;
        float lo, hi;
        if (!span.Row(y + 0.5f, lo, hi)) return false;
        out = row;
        out.x0 = std::max(0, static_cast<int>(std::floor(lo)));
        out.x1 = std::min(width - 1, static_cast<int>(std::ceil(hi))) + 1;
        out.dy = dyTop - static_cast<float>(y) * dyStep;
        out.dy2 = out.dy * out.dy + 1e-12f;
        out.dyDirY = out.dy * out.dirY;
        return out.x0 < out.x1;
    }
};

// A light in cell coordinates: its centre (cx, cy) and reach rc in cells; `step` world units a
// cell, `wx0` and `wy0` the world position of cell (0, 0)'s centre.
Reach ReachOf(const engine::LightShape& s, engine::Color c, float cx, float cy, float rc,
              float step, float wx0, float wy0, int height) {
    Reach r;
    r.span = Span::Of(s, cx, cy, rc);
    r.y0 = std::max(0, static_cast<int>(std::floor(r.span.minY)));
    r.y1 = std::min(height - 1, static_cast<int>(std::ceil(r.span.maxY)));
    r.dyTop = wy0 - s.y;
    r.dyStep = step;
    const bool cone = s.cosOuter > -1;
    r.row = {0,
             0,
             0,
             0,
             0,
             wx0 - s.x,
             step,
             s.innerRadius,
             1 / (s.radius - s.innerRadius),
             s.dirX,
             s.dirY,
             s.cosOuter,
             cone ? 1 / (s.cosInner - s.cosOuter) : 0,
             cone,
             c};
    return r;
}
}  // namespace

void LightMap::Build(const engine::FrameDrawList& frame, int viewWidth, int viewHeight) {
    downscale_ = DownscaleFor(viewHeight);
    int w = (viewWidth + downscale_ - 1) / downscale_,
        h = (viewHeight + downscale_ - 1) / downscale_;
    const Cell ambient{ToCell(frame.ambient.b), ToCell(frame.ambient.g), ToCell(frame.ambient.r),
                       0};
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        // Whole blocks of eight cells a row, with at least one cell to spare for the pixel
        // loop's two-cell loads at the last column.
        stride_ = (w + 1 + kBlock - 1) / kBlock * kBlock;
        ambient_ = frame.ambient;
        cells_.assign(static_cast<size_t>(stride_) * h, ambient);
        previousSpans_.assign(h, {0, 0});
        spans_.assign(h, {0, 0});
    } else if (!(frame.ambient == ambient_)) {
        // A new ambient light (it fades in the stage's scenes): every cell the lights leave
        // alone this frame gets it, as if the whole map had been lit last frame.
        ambient_ = frame.ambient;
        previousSpans_.assign(h, {0, stride_});
    }
    ambientIsOne_ = ambient.r == 0 && ambient.g == 0 && ambient.b == 0;
    const float ppu = viewHeight / (frame.orthographicSize * 2);
    const float camX = frame.cameraPosition.x, camY = frame.cameraPosition.y;
    // World coordinates of cell centres are linear in the cell index.
    const float step = downscale_ / ppu;
    const float wx0 = camX + (0.5f * downscale_ - viewWidth * 0.5f) / ppu;
    const float wy0 = camY - (0.5f * downscale_ - viewHeight * 0.5f) / ppu;
    std::vector<Reach> reaches;
    reaches.reserve(frame.lights.size());
    for (const auto& light : frame.lights) {
        const auto& s = light.shape;
        float cx = (viewWidth * 0.5f + (s.x - camX) * ppu) / downscale_;
        float cy = (viewHeight * 0.5f - (s.y - camY) * ppu) / downscale_;
        float rc = s.radius * ppu / downscale_ + 1;
        reaches.push_back(ReachOf(s, light.contribution, cx, cy, rc, step, wx0, wy0, height_));
    }
    std::vector<RowLight> row;
    row.reserve(reaches.size());
    sums_.resize(3 * static_cast<size_t>(stride_));
    const RowSums sums{sums_.data(), sums_.data() + stride_, sums_.data() + 2 * stride_};
    for (int y = 0; y < height_; ++y) {
        row.clear();
        int lo = width_, hi = 0;
        RowLight l;
        for (const Reach& reach : reaches)
            if (reach.On(y, width_, l)) {
                lo = std::min(lo, l.x0);
                hi = std::max(hi, l.x1);
                row.push_back(l);
            }
        Cell* out = cells_.data() + static_cast<size_t>(y) * stride_;
        if (lo < hi) {
            // Whole blocks: the cells around the lit ones get the light they have, the ambient.
            lo = lo / kBlock * kBlock;
            hi = (hi + kBlock - 1) / kBlock * kBlock;
            LightCells(row.data(), row.size(), sums, lo, hi, frame.ambient,
                       reinterpret_cast<int16_t*>(out));
            spans_[y] = {lo, hi};
        } else {
            spans_[y] = {0, 0};
        }
        // Cells lit last frame and not this one go back to the ambient light.
        auto [lastLo, lastHi] = previousSpans_[y];
        if (lo >= hi) lo = hi = lastHi;
        std::fill(out + lastLo, out + std::max(lastLo, std::min(lastHi, lo)), ambient);
        std::fill(out + std::min(lastHi, std::max(lastLo, hi)), out + lastHi, ambient);
    }
    std::swap(spans_, previousSpans_);
}

engine::Color LightMap::At(int x, int y) const {
    if (width_ == 0) return {1, 1, 1, 1};
    int cx = std::clamp(x / downscale_, 0, width_ - 1),
        cy = std::clamp(y / downscale_, 0, height_ - 1);
    const Cell& c = cells_[static_cast<size_t>(cy) * stride_ + cx];
    auto light = [](int16_t k) { return (k / (1 << kCellShift) + kOne) / float(kOne); };
    return {light(c.r), light(c.g), light(c.b), 1};
}

void LightMap::Apply(uint32_t* pixels, int pitch, int viewWidth, int viewHeight) const {
    if (width_ == 0) return;
    for (int y = 0; y < viewHeight; ++y) {
        uint32_t* row = PixelRow(pixels, pitch, y);
        ApplyRow(row, row, y, viewWidth);
    }
}

void LightMap::ApplyRow(const uint32_t* in, uint32_t* out, int y, int viewWidth) const {
    ApplyRow(in, out, y, 0, viewWidth);
}

LightMap::RowCells LightMap::CellsOf(int y, int viewWidth) const {
    if (width_ == 0) return {nullptr, downscale_, 0, 0};
    const int cy = std::clamp(y / downscale_, 0, height_ - 1);
    const auto* cells =
        reinterpret_cast<const int16_t*>(cells_.data() + static_cast<size_t>(cy) * stride_);
    if (!ambientIsOne_) return {cells, downscale_, 0, viewWidth};
    // Only the cells lights reached change anything; their spans are whole blocks of cells.
    auto [lo, hi] = previousSpans_[cy];
    return {cells, downscale_, std::min(lo * downscale_, viewWidth),
            std::min(hi * downscale_, viewWidth)};
}

void LightMap::ApplyRow(const uint32_t* in, uint32_t* out, int y, int from, int to) const {
    auto copy = [&](int a, int b) {
        if (in != out && a < b) std::copy(in + a, in + b, out + a);
    };
    const RowCells row = CellsOf(y, to);
    const int x0 = std::clamp(row.from, from, to), x1 = std::clamp(row.to, from, to);
    if (x0 >= x1) return copy(from, to);
    copy(from, x0);
    copy(x1, to);
    LightRun(in, out, x0, x1, row.cells, row.cellSize);
}

}  // namespace platform::sdl
