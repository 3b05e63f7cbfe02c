#include "platform/sdl/WorldUpscale.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/sdl/LightMap.h"
#include "platform/sdl/LightPixels.h"
#include "platform/sdl/PixelRows.h"
#include "platform/sdl/WideLoops.h"
#include "platform/sdl/WorldStretch.h"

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

// Three world rows feeding one pair of view rows: the row itself and its neighbours above and
// below (the row itself again at the world's edges).
struct WorldRows {
    const uint32_t *here, *above, *below;
};

// View pixels 2i and 2i + 1 of both view rows of `r`: each is 3/4 of its world pixel and 1/4 of
// the next one each way, the rows mixed first (above for the upper view row, below for the
// lower), then the columns (i - 1 for the even pixel, i + 1 for the odd), the row's edge pixels
// repeated past its ends.
template <bool kStream>
inline void DoubleOne(WorldRows r, int width, int i, uint32_t* top, uint32_t* bottom) {
    const int l = std::max(i - 1, 0), rt = std::min(i + 1, width - 1);
    const uint32_t upL = Mix31(r.here[l], r.above[l]), up = Mix31(r.here[i], r.above[i]),
                   upR = Mix31(r.here[rt], r.above[rt]);
    const uint32_t downL = Mix31(r.here[l], r.below[l]), down = Mix31(r.here[i], r.below[i]),
                   downR = Mix31(r.here[rt], r.below[rt]);
    auto put = [](uint32_t* to, uint32_t v) {
#if defined(__SSE2__)
        if constexpr (kStream)
            return _mm_stream_si32(reinterpret_cast<int*>(to), static_cast<int>(v));
#endif
        *to = v;
    };
    put(top + 2 * i, Mix31(up, upL));
    put(top + 2 * i + 1, Mix31(up, upR));
    put(bottom + 2 * i, Mix31(down, downL));
    put(bottom + 2 * i + 1, Mix31(down, downR));
}

#if defined(__x86_64__) && defined(__GNUC__)
#define LUMIVALE_UPSCALE_AVX2 1
#define LUMIVALE_AVX2 __attribute__((target("avx2")))
// Eight world pixels at a time with 256-bit registers where the processor has them (checked once
// at run time).
LUMIVALE_AVX2 inline __m256i Mix8(const uint32_t* nearRow, const uint32_t* farRow) {
    const __m256i n = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(nearRow)),
                  f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(farRow));
    return _mm256_avg_epu8(n, _mm256_avg_epu8(n, f));
}

// One view row's world rows mixed, carried along the row eight pixels at a time: each vector is
// mixed once, and its neighbours one pixel either way are shifted in from the vectors before and
// after it (a swap of 128-bit halves and a byte shift per side) instead of being loaded and mixed
// again.
struct Carried8 {
    __m256i left, here;  // pixels i - 1 .. i + 6 and i .. i + 7, mixed
};

// The first vector of a run at pixel i: at the row's start its left neighbour repeats the edge
// pixel; past it (the run starts after single pixels) the neighbours are mixed from their rows.
LUMIVALE_AVX2 inline Carried8 StartCarried8(const uint32_t* here, const uint32_t* other, int i) {
    const __m256i m = Mix8(here + i, other + i);
    if (i == 0)
        return {_mm256_permutevar8x32_epi32(m, _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6)), m};
    return {Mix8(here + i - 1, other + i - 1), m};
}

// The right neighbours of `c` (pixels i + 1 .. i + 8) from the next vector, mixed, which `c`
// then carries on to: its left neighbours come from the same swap of halves.
LUMIVALE_AVX2 inline __m256i StepCarried8(Carried8& c, __m256i next) {
    const __m256i across = _mm256_permute2x128_si256(c.here, next, 0x21);
    const __m256i right = _mm256_alignr_epi8(across, c.here, 4);
    c.left = _mm256_alignr_epi8(next, across, 12);
    return right;
}

// The right neighbours of the row's last vector where nothing follows it: the edge pixel repeated.
LUMIVALE_AVX2 inline __m256i RepeatLast8(__m256i m) {
    return _mm256_permutevar8x32_epi32(m, _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 7));
}

// Sixteen view pixels from eight mixed world pixels `m` and their neighbours.
// The unpacks interleave within 128-bit lanes, so the halves are swapped into view order.
template <bool kStream>
LUMIVALE_AVX2 inline void Double8(__m256i left, __m256i m, __m256i right, uint32_t* to) {
    const __m256i even = _mm256_avg_epu8(m, _mm256_avg_epu8(m, left)),
                  odd = _mm256_avg_epu8(m, _mm256_avg_epu8(m, right));
    const __m256i lo = _mm256_unpacklo_epi32(even, odd), hi = _mm256_unpackhi_epi32(even, odd);
    const __m256i first = _mm256_permute2x128_si256(lo, hi, 0x20),
                  second = _mm256_permute2x128_si256(lo, hi, 0x31);
    auto* at = reinterpret_cast<__m256i*>(to);
    if constexpr (kStream) {
        _mm256_stream_si256(at, first);
        _mm256_stream_si256(at + 1, second);
    } else {
        _mm256_storeu_si256(at, first);
        _mm256_storeu_si256(at + 1, second);
    }
}

// The next world row, lit eight pixels at a time as the doubling goes (row `y` of the world
// `map` lights, from `in` into `out`), so the light's work is done while the view's stores drain.
struct LitOnTheWay {
    const LightMap* map;
    int y;
    const uint32_t* in;
    uint32_t* out;
    LightMap::RowCells light;
    const int16_t* opaqueFactors;  // OpaqueFactors of the row's cells, laid out as they are
    // Whether its run of lit pixels starts and ends on the eight-pixel steps (or the row's end):
    // then every step is lit or copied whole.
    bool InSteps(int width) const {
        return light.from % 8 == 0 && (light.to % 8 == 0 || light.to == width);
    }
};

// Pixels j .. j + 7 of the next row, lit (`kCell` view pixels a light cell) or copied as they are.
template <int kCell, bool kLit>
LUMIVALE_AVX2 inline void LightStepAs(const LitOnTheWay& next, int j) {
    const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(next.in + j));
    if (!kLit)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(next.out + j), px);
    else if (Opaque8(px))
        LightOpaquePixels8(px, next.out + j, next.opaqueFactors + 4 / kCell * j, kCell == 4);
    else
        LightPixels8(next.in + j, next.out + j, next.light.cells + 4 / kCell * j, kCell == 4);
}

// The same, lit inside the row's run of lit pixels and copied outside it.
template <int kCell>
LUMIVALE_AVX2 inline void LightStep(const LitOnTheWay& next, int j) {
    if (j >= next.light.from && j + 8 <= next.light.to)
        LightStepAs<kCell, true>(next, j);
    else
        LightStepAs<kCell, false>(next, j);
}

// Whole steps from pixel i while i < end (and a whole vector follows each): both view rows of
// eight world pixels, and with a light cell size `kCell` (0: none) eight pixels of the next row,
// lit or copied as `kLit` says, from pixel `lightFrom` on.
template <bool kStream, int kCell, bool kLit>
LUMIVALE_AVX2 inline int DoubleSteps(WorldRows r, int i, int end, uint32_t* top, uint32_t* bottom,
                                     Carried8& up, Carried8& down, const LitOnTheWay& next,
                                     int lightFrom) {
    for (; i < end; i += 8) {
        const __m256i upNext = Mix8(r.here + i + 8, r.above + i + 8),
                      downNext = Mix8(r.here + i + 8, r.below + i + 8);
        const __m256i upLeft = up.left, upHere = up.here, downLeft = down.left,
                      downHere = down.here;
        Double8<kStream>(upLeft, upHere, StepCarried8(up, upNext), top + 2 * i);
        Double8<kStream>(downLeft, downHere, StepCarried8(down, downNext), bottom + 2 * i);
        up.here = upNext;
        down.here = downNext;
        if constexpr (kCell > 0) LightStepAs<kCell, kLit>(next, i - lightFrom);
    }
    return i;
}

// From pixel i eight at a time while whole vectors fit; returns where it stopped. With a light
// cell size `kCell` (0: none), each step also lights eight pixels of the next row, from its first
// pixel on (a cell's first).
template <bool kStream, int kCell>
LUMIVALE_AVX2 int DoubleRowsAvx2(WorldRows r, int width, int i, uint32_t* top, uint32_t* bottom,
                                 LitOnTheWay nextRow) {
    const LitOnTheWay next = nextRow;  // a copy the stores cannot alias: it stays in registers
    const int lightFrom = i;
    if (i + 8 > width) return i;
    Carried8 up = StartCarried8(r.here, r.above, i), down = StartCarried8(r.here, r.below, i);
    // The steps before, inside and after the next row's run of lit pixels, each loop without a
    // test of its own (the last step, which has no whole vector after it, is done below).
    const int steps = width - 15;
    if constexpr (kCell > 0) {
        const int litFrom = std::min(lightFrom + next.light.from, steps),
                  litTo = std::min(lightFrom + next.light.to - 7, steps);
        i = DoubleSteps<kStream, kCell, false>(r, i, litFrom, top, bottom, up, down, next,
                                               lightFrom);
        i = DoubleSteps<kStream, kCell, true>(r, i, litTo, top, bottom, up, down, next, lightFrom);
    }
    i = DoubleSteps<kStream, kCell, false>(r, i, steps, top, bottom, up, down, next, lightFrom);
    // The last whole vector has no whole vector after it: its right neighbours are loaded and
    // mixed one pixel over, or at the row's end the edge pixel repeats.
    const bool atEnd = i + 8 == width;
    Double8<kStream>(up.left, up.here,
                     atEnd ? RepeatLast8(up.here) : Mix8(r.here + i + 1, r.above + i + 1),
                     top + 2 * i);
    Double8<kStream>(down.left, down.here,
                     atEnd ? RepeatLast8(down.here) : Mix8(r.here + i + 1, r.below + i + 1),
                     bottom + 2 * i);
    if constexpr (kCell > 0) LightStep<kCell>(next, i - lightFrom);
    return i + 8;
}
#undef LUMIVALE_AVX2
#endif

#if defined(__SSE2__)
// The same four world pixels at a time with 128-bit registers.
inline __m128i Mix4(const uint32_t* nearRow, const uint32_t* farRow) {
    const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(nearRow)),
                  f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(farRow));
    return _mm_avg_epu8(n, _mm_avg_epu8(n, f));
}

template <bool kLeftEdge, bool kRightEdge>
inline void Mixed4(const uint32_t* here, const uint32_t* other, __m128i (&m)[3]) {
    m[1] = Mix4(here, other);
    m[0] = kLeftEdge ? _mm_shuffle_epi32(m[1], _MM_SHUFFLE(2, 1, 0, 0)) : Mix4(here - 1, other - 1);
    m[2] =
        kRightEdge ? _mm_shuffle_epi32(m[1], _MM_SHUFFLE(3, 3, 2, 1)) : Mix4(here + 1, other + 1);
}

template <bool kStream>
inline void Double4(const __m128i (&m)[3], uint32_t* to) {
    const __m128i even = _mm_avg_epu8(m[1], _mm_avg_epu8(m[1], m[0])),
                  odd = _mm_avg_epu8(m[1], _mm_avg_epu8(m[1], m[2]));
    auto* at = reinterpret_cast<__m128i*>(to);
    if constexpr (kStream) {
        _mm_stream_si128(at, _mm_unpacklo_epi32(even, odd));
        _mm_stream_si128(at + 1, _mm_unpackhi_epi32(even, odd));
    } else {
        _mm_storeu_si128(at, _mm_unpacklo_epi32(even, odd));
        _mm_storeu_si128(at + 1, _mm_unpackhi_epi32(even, odd));
    }
}

template <bool kStream, bool kLeftEdge, bool kRightEdge>
inline void Rows4(WorldRows r, int i, uint32_t* top, uint32_t* bottom) {
    __m128i up[3], down[3];
    Mixed4<kLeftEdge, kRightEdge>(r.here + i, r.above + i, up);
    Mixed4<kLeftEdge, kRightEdge>(r.here + i, r.below + i, down);
    Double4<kStream>(up, top + 2 * i);
    Double4<kStream>(down, bottom + 2 * i);
}

template <bool kStream>
int DoubleRowsSse2(WorldRows r, int width, int i, uint32_t* top, uint32_t* bottom) {
    if (i == 0) {
        if (width < 4) return 0;
        if (width == 4)
            Rows4<kStream, true, true>(r, 0, top, bottom);
        else
            Rows4<kStream, true, false>(r, 0, top, bottom);
        i = 4;
    }
    for (; i + 4 < width; i += 4) Rows4<kStream, false, false>(r, i, top, bottom);
    if (i + 4 == width) {
        Rows4<kStream, false, true>(r, i, top, bottom);
        i += 4;
    }
    return i;
}
#endif

// Both view rows of one world row in one pass: the rows are mixed and the columns doubled in
// registers, straight from the world rows (or their lit copies): single pixels up to the vectors'
// alignment (none for aligned rows), whole vectors, then single pixels to the end. The `next` row
// (if any) is lit on the way where the wide loop runs, the rest of it after.
template <bool kStream>
void DoubleRowsWith(WorldRows r, int width, uint32_t* top, uint32_t* bottom,
                    const LitOnTheWay* next) {
    int i = 0;
    if constexpr (kStream)
        for (; i < width && (reinterpret_cast<uintptr_t>(top + 2 * i) & 31); ++i)
            DoubleOne<kStream>(r, width, i, top, bottom);
    int lit = 0;  // pixels of the next row lit so far
#if defined(LUMIVALE_UPSCALE_AVX2)
    if (WideLoopsUsable()) {
        const int from = i;
        const int cell = next && next->InSteps(width) ? next->light.cellSize : 0;
        if (cell == 4)
            i = DoubleRowsAvx2<kStream, 4>(r, width, i, top, bottom, *next);
        else if (cell == 2)
            i = DoubleRowsAvx2<kStream, 2>(r, width, i, top, bottom, *next);
        else
            i = DoubleRowsAvx2<kStream, 0>(r, width, i, top, bottom, {});
        if (cell) lit = i - from;
    }
#endif
#if defined(__SSE2__)
    i = DoubleRowsSse2<kStream>(r, width, i, top, bottom);
#endif
    for (; i < width; ++i) DoubleOne<kStream>(r, width, i, top, bottom);
    if (next) next->map->ApplyRow(next->in, next->out, next->y, lit, width);
}

// The view is written once and read again only after many more rows, so all its stores bypass
// the caches (single pixels too: a plain store would first read its line from memory and hold
// up the stores behind it) where both rows can be aligned for vectors; otherwise plain stores.
void DoubleRows(WorldRows r, int width, uint32_t* top, uint32_t* bottom, const LitOnTheWay* next) {
    const auto at = reinterpret_cast<uintptr_t>(top);
    if (at % 8 == 0 && (reinterpret_cast<uintptr_t>(bottom) - at) % 32 == 0)
        DoubleRowsWith<true>(r, width, top, bottom, next);
    else
        DoubleRowsWith<false>(r, width, top, bottom, next);
}

// The light factors of opaque pixels along the row of cells the next row is lit from, worked out
// once for all the world rows the cells are high.
class OpaqueFactorRow {
public:
    const int16_t* Of(const LightMap::RowCells& row, int width) {
#if defined(LUMIVALE_UPSCALE_AVX2)
        if (row.cells && row.cells != from_ && WideLoopsUsable()) {
            const int count = 4 * ((width + row.cellSize - 1) / row.cellSize);
            factors_.resize(static_cast<size_t>(count));
            OpaqueFactors(row.cells, count, factors_.data());
            from_ = row.cells;
        }
#endif
        return factors_.data();
    }

private:
    const int16_t* from_ = nullptr;  // the cells the factors are of
    std::vector<int16_t> factors_;
};

}  // namespace

void UpscaleDouble(const uint32_t* src, int srcPitch, int width, int height, uint32_t* dst,
                   int dstPitch, const LightMap* light) {
    if (width <= 0 || height <= 0) return;
    auto world = [&](int y) { return PixelRow(src, srcPitch, std::clamp(y, 0, height - 1)); };
    auto top = [&](int y) { return PixelRow(dst, dstPitch, 2 * y); };
    auto bottom = [&](int y) { return PixelRow(dst, dstPitch, 2 * y + 1); };
    if (!light) {
        for (int y = 0; y < height; ++y)
            DoubleRows({world(y), world(y - 1), world(y + 1)}, width, top(y), bottom(y), nullptr);
    } else {
        // Each world row is lit once into a ring of four that stays in the caches: the rows above,
        // here and below being doubled, and the one after, lit as they are.
        thread_local std::vector<uint32_t> ring;
        ring.resize(static_cast<size_t>(width) * 4);
        auto lit = [&](int y) {
            return ring.data() + static_cast<size_t>(width) * (std::clamp(y, 0, height - 1) % 4);
        };
        OpaqueFactorRow factors;
        light->ApplyRow(world(0), lit(0), 0, width);
        if (height > 1) light->ApplyRow(world(1), lit(1), 1, width);
        for (int y = 0; y < height; ++y) {
            const WorldRows r{lit(y), lit(y - 1), lit(y + 1)};
            if (y + 2 < height) {
                const LightMap::RowCells cells = light->CellsOf(y + 2, width);
                const LitOnTheWay next{light,      y + 2, world(y + 2),
                                       lit(y + 2), cells, factors.Of(cells, width)};
                DoubleRows(r, width, top(y), bottom(y), &next);
            } else {
                DoubleRows(r, width, top(y), bottom(y), nullptr);
            }
        }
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
    StretchWorld(pixels, world->pitch, world->w, world->h, static_cast<uint32_t*>(view->pixels),
                 view->pitch, view->w, view->h);
}

}  // namespace platform::sdl
