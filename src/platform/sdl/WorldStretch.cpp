#include "platform/sdl/WorldStretch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "platform/sdl/PixelRows.h"
#include "platform/sdl/WideLoops.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define LUMIVALE_STRETCH_AVX2 1
#define LUMIVALE_AVX2 __attribute__((target("avx2")))
#endif

namespace platform::sdl {
namespace {

// A weight of 1 in the 15-bit fixed point of the rounded high multiply.
constexpr int kOne = 1 << 15;
// Scaled rows hold each channel times 128: room for the mix's fraction, and a difference of two
// such values still fits a signed 16-bit lane.
constexpr int kFractionBits = 7;

// Where view pixel `i` of `to` samples a line of `from` world pixels: the world pixel on its left
// and the weight of the one after it (below kOne). Centres map to centres, worked out in integers
// so every loop and every size agrees; before the first centre and after the last the weight is 0,
// which repeats the edge pixel.
struct Tap {
    int left;
    int weight;
};

Tap TapAt(int i, int from, int to) {
    const int64_t num = (2 * static_cast<int64_t>(i) + 1) * from - to, den = 2 * int64_t{to};
    if (num < 0) return {0, 0};
    int left = static_cast<int>(num / den);
    int weight = static_cast<int>((num % den * 2 * kOne + den) / (2 * den));
    if (weight == kOne) ++left, weight = 0;
    if (left >= from - 1) return {from - 1, 0};
    return {left, weight};
}

// The rounded high multiply of the wide loops, one lane: (a x b) / 2^15, rounded.
inline int MulRound(int a, int b) {
    return (a * b + (1 << 14)) >> 15;
}

// The shape of four view pixels across, shared by every quad that has it (a scale by a simple
// ratio repeats a few shapes all along the row): the byte shuffle that spreads the world pixels
// they read (from the quad's first) into 16-bit channels, pixels 0-1 in the low 128-bit lane and
// 2-3 in the high one, and each pixel's weight over its four channels.
struct alignas(32) QuadShape {
    std::array<int8_t, 32> spread;
    std::array<int16_t, 16> weights;
    bool operator==(const QuadShape&) const = default;
};

// Four view pixels across in one step of the wide loop: they read world pixels from `base` on,
// in one 128-bit load broadcast to both lanes and again one pixel on for the right neighbours. A
// view at least as large as its world reads at most four neighbouring pixels for four of its
// own; where it reads more (a smaller view) the step is done pixel by pixel (Singly). Near the
// row's right end the loads read a copy of its last pixels (AtEnd).
struct Quad {
    int base;
    int shape;
    enum Kind : int8_t { kInRow, kAtEnd, kSingly } kind;
};

// Where each view pixel of a row samples, worked out once per pair of widths and kept. The table
// covers whole groups of eight view pixels; pixels past the view's edge repeat its last one.
struct StretchColumns {
    static constexpr int kLongestPeriod = 4;
    int from = 0, to = 0;
    std::vector<Tap> taps;
    std::vector<Quad> quads;
    std::vector<QuadShape> shapes;
    // The quads before it all read inside the row: for a view at least as large as its world,
    // all but those at the row's end.
    size_t inRowUntil = 0;

    int Groups() const { return (to + 7) / 8; }

    void Build(int worldWidth, int viewWidth) {
        from = worldWidth, to = viewWidth;
        taps.resize(static_cast<size_t>(Groups()) * 8);
        for (size_t x = 0; x < taps.size(); ++x)
            taps[x] = TapAt(std::min(static_cast<int>(x), to - 1), from, to);
        quads.resize(taps.size() / 4);
        shapes.clear();
        for (size_t q = 0; q < quads.size(); ++q) quads[q] = QuadOf(&taps[4 * q]);
        inRowUntil = 0;
        while (inRowUntil < quads.size() && quads[inRowUntil].kind == Quad::kInRow) ++inRowUntil;
        FindRun();
    }

    // A scale by a simple ratio (4/3, 3) repeats the same few quads all along the row, each
    // `period` quads `step` world pixels further on: the wide loop keeps their shapes in registers
    // there. The longest such run after the row's first quad (which repeats the edge), if any.
    struct Run {
        size_t from = 0, to = 0;
        int period = 0, step = 0;
    } run;

    void FindRun() {
        run = {};
        for (int p = 1; p <= kLongestPeriod; ++p) {
            const size_t start = 1, first = start + static_cast<size_t>(p);
            if (first >= inRowUntil) break;
            const int step = quads[first].base - quads[start].base;
            size_t end = first;
            while (end < inRowUntil && quads[end].shape == quads[end - p].shape &&
                   quads[end].base - quads[end - p].base == step)
                ++end;
            end -= (end - start) % p;
            if (end - start >= 2 * static_cast<size_t>(p) && end - start > run.to - run.from)
                run = {start, end, p, step};
        }
    }

    Quad QuadOf(const Tap* four) {
        const int base = four[0].left;
        const Quad::Kind kind = four[3].left - base > 3 ? Quad::kSingly
                                : base + 5 <= from      ? Quad::kInRow
                                                        : Quad::kAtEnd;
        QuadShape shape{};
        for (int j = 0; j < 4; ++j)
            for (int c = 0; c < 8; ++c) {
                const int byte = (four[j].left - base) * 4 + c / 2;
                shape.spread[j * 8 + c] = static_cast<int8_t>(c % 2 || byte > 15 ? -1 : byte);
            }
        for (int i = 0; i < 16; ++i) shape.weights[i] = static_cast<int16_t>(four[i / 4].weight);
        return {base, ShapeIndex(shape), kind};
    }

    // The shapes met so far are few, and the last one or two the likeliest, so they are looked up
    // from the end (a ratio with no short period, such as 65/61, makes a few dozen).
    int ShapeIndex(const QuadShape& shape) {
        for (size_t i = shapes.size(); i-- > 0;)
            if (shapes[i] == shape) return static_cast<int>(i);
        shapes.push_back(shape);
        return static_cast<int>(shapes.size() - 1);
    }
};

// The copy of a row's last pixels that end quads read from, and where it starts in the row.
struct RowEnd {
    std::array<uint32_t, 12> px;
    int start;
    RowEnd(const uint32_t* row, int width) : start(std::max(width - 5, 0)) {
        for (int i = 0; i < 12; ++i) px[i] = row[std::min(start + i, width - 1)];
    }
};

// View pixel x of one world row across, into `out` (its four 16-bit channels).
void AcrossOne(const uint32_t* row, const StretchColumns& t, int x, int16_t* out) {
    const Tap tap = t.taps[x];
    const uint32_t l = row[tap.left], r = row[std::min(tap.left + 1, t.from - 1)];
    for (int c = 0; c < 4; ++c) {
        const int a = (l >> (8 * c)) & 255, b = (r >> (8 * c)) & 255;
        out[c] = static_cast<int16_t>((a << kFractionBits) +
                                      MulRound((b - a) << kFractionBits, tap.weight));
    }
}

// One view pixel of two scaled rows (its channels at `upper` and `lower`) mixed, `weight` of the
// lower one.
uint32_t MixOne(const int16_t* upper, const int16_t* lower, int weight) {
    uint32_t v = 0;
    for (int c = 0; c < 4; ++c) {
        const int a = upper[c], b = lower[c];
        const int m = (a + MulRound(b - a, weight) + (1 << (kFractionBits - 1))) >> kFractionBits;
        v |= static_cast<uint32_t>(std::clamp(m, 0, 255)) << (8 * c);
    }
    return v;
}

// View pixels [x0, x1) of a row: x0 a multiple of eight, so the wide loops' groups and the
// streaming stores' alignment hold in every strip.
struct Span {
    int x0, x1;
};

#if defined(LUMIVALE_STRETCH_AVX2)
// One quad across: each channel the left one plus the weighed difference to the right one.
LUMIVALE_AVX2 inline void Across4(const uint32_t* from, const QuadShape& shape, int16_t* out) {
    const __m256i spread = _mm256_load_si256(reinterpret_cast<const __m256i*>(shape.spread.data()));
    const __m256i w = _mm256_load_si256(reinterpret_cast<const __m256i*>(shape.weights.data()));
    const __m256i l = _mm256_shuffle_epi8(
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from))),
        spread);
    const __m256i r = _mm256_shuffle_epi8(
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 1))),
        spread);
    const __m256i d = _mm256_slli_epi16(_mm256_sub_epi16(r, l), kFractionBits);
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(out),
        _mm256_add_epi16(_mm256_slli_epi16(l, kFractionBits), _mm256_mulhrs_epi16(d, w)));
}

// The span's quads (whole groups of eight, past the view's edge too: the scaled rows have room).
// Quads [i, end) one by one from the table; returns end.
LUMIVALE_AVX2 size_t AcrossQuads(const uint32_t* row, const StretchColumns& t, size_t i, size_t end,
                                 int16_t* __restrict out) {
    const QuadShape* shapes = t.shapes.data();
    const Quad* quads = t.quads.data();
    for (const size_t inRow = std::min(end, t.inRowUntil); i < inRow; ++i, out += 16)
        Across4(row + quads[i].base, shapes[quads[i].shape], out);
    if (i == end) return end;
    const RowEnd last(row, t.from);
    for (; i < end; ++i, out += 16) {
        const Quad& q = quads[i];
        if (q.kind == Quad::kInRow)
            Across4(row + q.base, shapes[q.shape], out);
        else if (q.kind == Quad::kAtEnd)
            Across4(last.px.data() + (q.base - last.start), shapes[q.shape], out);
        else
            for (int j = 0; j < 4; ++j) AcrossOne(row, t, static_cast<int>(4 * i) + j, out + 4 * j);
    }
    return end;
}

// `periods` times the run's `kPeriod` quads from quad i on, their shapes and offsets held in
// registers, `step` world pixels further each time.
template <int kPeriod>
LUMIVALE_AVX2 void AcrossRun(const uint32_t* row, const StretchColumns& t, size_t i, size_t periods,
                             int16_t* __restrict out) {
    const uint32_t* from = row + t.quads[i].base;
    std::array<const QuadShape*, kPeriod> shapes;
    std::array<int, kPeriod> offsets;
    for (int k = 0; k < kPeriod; ++k) {
        shapes[k] = &t.shapes[t.quads[i + k].shape];
        offsets[k] = t.quads[i + k].base - t.quads[i].base;
    }
    for (size_t n = 0; n < periods; ++n, from += t.run.step)
        for (int k = 0; k < kPeriod; ++k, out += 16) Across4(from + offsets[k], *shapes[k], out);
}

// The span's quads (whole groups of eight, past the view's edge too: the scaled rows have room):
// those in the table's run a period at a time, the others one by one.
LUMIVALE_AVX2 void AcrossAvx2(const uint32_t* row, const StretchColumns& t, Span s,
                              int16_t* __restrict out) {
    const size_t q0 = static_cast<size_t>(s.x0) / 4, q1 = (static_cast<size_t>(s.x1) + 7) / 8 * 2;
    const auto& run = t.run;
    const size_t p = static_cast<size_t>(run.period);
    size_t start = std::max(q0, run.from);
    if (p) start += (p - (start - run.from) % p) % p;  // a whole period from the run's start
    const size_t periods =
        p && start < std::min(q1, run.to) ? (std::min(q1, run.to) - start) / p : 0;
    if (periods == 0) {
        AcrossQuads(row, t, q0, q1, out);
        return;
    }
    AcrossQuads(row, t, q0, start, out);
    int16_t* at = out + 16 * (start - q0);
    switch (run.period) {
        case 1:
            AcrossRun<1>(row, t, start, periods, at);
            break;
        case 2:
            AcrossRun<2>(row, t, start, periods, at);
            break;
        case 3:
            AcrossRun<3>(row, t, start, periods, at);
            break;
        default:
            AcrossRun<4>(row, t, start, periods, at);
            break;
    }
    const size_t after = start + periods * p;
    AcrossQuads(row, t, after, q1, out + 16 * (after - q0));
}

// Sixteen 16-bit channels brought back to eight bits: (m + 64) >> 7 in one step, the rounded
// high multiply by 2^8.
LUMIVALE_AVX2 inline __m256i MixHalf(const int16_t* row) {
    const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row));
    return _mm256_mulhrs_epi16(m, _mm256_set1_epi16(1 << (15 - kFractionBits)));
}

// Sixteen 16-bit channels of two scaled rows mixed and brought back to eight bits.
LUMIVALE_AVX2 inline __m256i MixHalf(const int16_t* upper, const int16_t* lower, __m256i weight) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper)),
                  b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower));
    const __m256i m = _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), weight));
    return _mm256_mulhrs_epi16(m, _mm256_set1_epi16(1 << (15 - kFractionBits)));
}

// Whole groups of eight of `count` view pixels; returns how many it did. The pack interleaves
// the halves' 128-bit lanes (pixels 0-1 4-5 | 2-3 6-7), so their 64-bit quarters are put back in
// order. The view is far larger than the caches and not read again soon, so aligned rows are
// written with streaming stores.
template <bool kStream, bool kOnRow>
LUMIVALE_AVX2 int MixAvx2(const int16_t* upper, const int16_t* lower, int weight, int count,
                          uint32_t* to) {
    const __m256i w = _mm256_set1_epi16(static_cast<int16_t>(weight));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        // A view row that falls on a world row (every third of a threefold scale) only rounds it.
        const __m256i low =
            kOnRow ? MixHalf(upper + x * 4) : MixHalf(upper + x * 4, lower + x * 4, w);
        const __m256i high = kOnRow ? MixHalf(upper + x * 4 + 16)
                                    : MixHalf(upper + x * 4 + 16, lower + x * 4 + 16, w);
        const __m256i px = _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
        auto* at = reinterpret_cast<__m256i*>(to + x);
        if constexpr (kStream)
            _mm256_stream_si256(at, px);
        else
            _mm256_storeu_si256(at, px);
    }
    return x;
}

template <bool kStream>
LUMIVALE_AVX2 int MixAvx2(const int16_t* upper, const int16_t* lower, int weight, int count,
                          uint32_t* to) {
    return weight ? MixAvx2<kStream, false>(upper, lower, weight, count, to)
                  : MixAvx2<kStream, true>(upper, lower, weight, count, to);
}
#undef LUMIVALE_AVX2
#endif

#if defined(__SSE2__)
// The rounded high multiply of the wide loops with 128-bit registers, which have no such
// multiply: the high half of each 32-bit product doubled, plus its low half's two top bits
// rounded.
inline __m128i MulRound8(__m128i a, __m128i b) {
    const __m128i high = _mm_mulhi_epi16(a, b), low = _mm_mullo_epi16(a, b);
    const __m128i carry =
        _mm_srli_epi16(_mm_add_epi16(_mm_srli_epi16(low, 14), _mm_set1_epi16(1)), 1);
    return _mm_add_epi16(_mm_add_epi16(high, high), carry);
}

// View pixels x and x + 1 across: each one 64-bit load of its left and right world pixels.
inline void AcrossTwo(const uint32_t* row, const Tap* taps, int16_t* out) {
    auto pair = [&](int i) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + taps[i].left));
    };
    const __m128i lr = _mm_unpacklo_epi32(pair(0), pair(1)), zero = _mm_setzero_si128();
    const __m128i l = _mm_unpacklo_epi8(lr, zero), r = _mm_unpackhi_epi8(lr, zero);
    const __m128i w = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<int16_t>(taps[0].weight)),
                                         _mm_set1_epi16(static_cast<int16_t>(taps[1].weight)));
    const __m128i d = _mm_slli_epi16(_mm_sub_epi16(r, l), kFractionBits);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_add_epi16(_mm_slli_epi16(l, kFractionBits), MulRound8(d, w)));
}

// Pairs of view pixels while both read inside the row (the left pixels only grow along it);
// returns where it stopped.
int AcrossSse2(const uint32_t* row, const StretchColumns& t, Span s, int16_t* out) {
    int x = s.x0;
    for (; x + 2 <= s.x1 && t.taps[x + 1].left + 1 < t.from; x += 2)
        AcrossTwo(row, &t.taps[x], out + 4 * (x - s.x0));
    return x;
}

// Two view pixels of two scaled rows mixed, as 16-bit channels.
inline __m128i MixTwo(const int16_t* upper, const int16_t* lower, __m128i weight) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper)),
                  b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower));
    const __m128i m = _mm_add_epi16(a, MulRound8(_mm_sub_epi16(b, a), weight));
    return _mm_srli_epi16(_mm_add_epi16(m, _mm_set1_epi16(1 << (kFractionBits - 1))),
                          kFractionBits);
}

template <bool kStream>
int MixSse2(const int16_t* upper, const int16_t* lower, int weight, int count, uint32_t* to) {
    const __m128i w = _mm_set1_epi16(static_cast<int16_t>(weight));
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i px = _mm_packus_epi16(MixTwo(upper + 4 * x, lower + 4 * x, w),
                                            MixTwo(upper + 4 * x + 8, lower + 4 * x + 8, w));
        auto* at = reinterpret_cast<__m128i*>(to + x);
        if constexpr (kStream)
            _mm_stream_si128(at, px);
        else
            _mm_storeu_si128(at, px);
    }
    return x;
}
#endif

// The span of one world row across into its scaled row (`out`: the span's first pixel).
void Across(const uint32_t* row, const StretchColumns& t, Span s, int16_t* out) {
#if defined(LUMIVALE_STRETCH_AVX2)
    if (WideLoopsUsable()) return AcrossAvx2(row, t, s, out);
#endif
    int x = s.x0;
#if defined(__SSE2__)
    x = AcrossSse2(row, t, s, out);
#endif
    for (; x < s.x1; ++x) AcrossOne(row, t, x, out + 4 * (x - s.x0));
}

// The span of two scaled rows mixed into view row `to` (its first pixel).
void Mix(const int16_t* upper, const int16_t* lower, int weight, Span s, bool stream,
         uint32_t* to) {
    const int count = s.x1 - s.x0;
    int x = 0;
#if defined(LUMIVALE_STRETCH_AVX2)
    if (WideLoopsUsable())
        x = stream ? MixAvx2<true>(upper, lower, weight, count, to + s.x0)
                   : MixAvx2<false>(upper, lower, weight, count, to + s.x0);
#endif
#if defined(__SSE2__)
    if (x == 0)
        x = stream ? MixSse2<true>(upper, lower, weight, count, to + s.x0)
                   : MixSse2<false>(upper, lower, weight, count, to + s.x0);
#else
    (void)stream;
#endif
    for (; x < count; ++x) to[s.x0 + x] = MixOne(upper + 4 * x, lower + 4 * x, weight);
}

// The two scaled rows in use, each world row scaled once however many view rows mix it: rows
// are asked for in order, two neighbours at a time, so row y can live in slot y % 2.
class ScaledRing {
public:
    // `rows` is the ring's storage, kept from frame to frame by its caller.
    ScaledRing(const uint32_t* world, int pitch, int height, const StretchColumns& t, Span s,
               std::vector<int16_t>& rows)
        : world_(world),
          pitch_(pitch),
          height_(height),
          table_(t),
          span_(s),
          reads_{t.taps[s.x0].left, std::min(t.taps[s.x1 - 1].left + 2, t.from)} {
        const size_t rowSize = static_cast<size_t>(s.x1 - s.x0 + 7) / 8 * 32;
        rows.resize(2 * rowSize);
        slots_ = {rows.data(), rows.data() + rowSize};
    }

    const int16_t* Row(int y) {
        const int slot = y % 2;
        if (held_[slot] != y) {
            Across(PixelRow(world_, pitch_, y), table_, span_, slots_[slot]);
            held_[slot] = y;
            // The next row is asked for soon: its pixels are on their way while this one is mixed.
            if (y + 1 < height_)
                PrefetchRow(PixelRow(world_, pitch_, y + 1) + reads_.x0, reads_.x1 - reads_.x0);
        }
        return slots_[slot];
    }

private:
    const uint32_t* world_;
    int pitch_, height_;
    const StretchColumns& table_;
    Span span_;
    Span reads_;  // the world pixels the span reads
    std::array<int16_t*, 2> slots_{};
    std::array<int, 2> held_{-1, -1};
};

const StretchColumns& TableFor(int width, int viewWidth) {
    thread_local StretchColumns table;
    if (table.from != width || table.to != viewWidth) table.Build(width, viewWidth);
    return table;
}

// View pixels a strip: the view is done in strips from top to bottom, so that both scaled rows
// (16 bytes a pixel), the table and the world pixels they read stay in the first-level cache.
constexpr int kStripWidth = 1024;

}  // namespace

void StretchWorld(const uint32_t* world, int worldPitch, int width, int height, uint32_t* view,
                  int viewPitch, int viewWidth, int viewHeight) {
    if (width <= 0 || height <= 0 || viewWidth <= 0 || viewHeight <= 0) return;
    thread_local std::vector<int16_t> rows;
    const StretchColumns& table = TableFor(width, viewWidth);
    const bool stream = reinterpret_cast<uintptr_t>(view) % 32 == 0 && viewPitch % 32 == 0;
    for (int x0 = 0; x0 < viewWidth; x0 += kStripWidth) {
        const Span span{x0, std::min(x0 + kStripWidth, viewWidth)};
        ScaledRing ring(world, worldPitch, height, table, span, rows);
        for (int y = 0; y < viewHeight; ++y) {
            const Tap tap = TapAt(y, height, viewHeight);
            const int16_t* upper = ring.Row(tap.left);
            const int16_t* lower = tap.weight ? ring.Row(tap.left + 1) : upper;
            Mix(upper, lower, tap.weight, span, stream, PixelRow(view, viewPitch, y));
        }
    }
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

}  // namespace platform::sdl
