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

// Scaled rows are kept in groups of eight pixels in the order the wide loops unpack them: each
// 128-bit lane of the low half holds pixels 0-1 and 4-5, of the high half 2-3 and 6-7 (four 16-bit
// channels a pixel), so packing the two halves again gives the pixels back in order.
inline int SlotOf(int x) {
    constexpr std::array<int, 8> kSlot{0, 1, 4, 5, 2, 3, 6, 7};
    return (x & ~7) * 4 + kSlot[x & 7] * 4;
}

// One group of eight view pixels across: the first world pixel it reads, each lane's left pixel
// counted from there and its weight (repeated over the lane's four channels, in the scaled rows'
// order). `wide` where both loads of eight stay inside the world row.
struct Group {
    std::array<int32_t, 8> offsets;
    std::array<int16_t, 16> lowWeights, highWeights;
    int base;
    bool wide;
};

// Where each view pixel of a row samples, worked out once per pair of widths and kept.
struct ColumnTable {
    int from = 0, to = 0;
    std::vector<Tap> taps;
    std::vector<Group> groups;

    void Build(int worldWidth, int viewWidth) {
        from = worldWidth, to = viewWidth;
        taps.resize(static_cast<size_t>(to));
        for (int x = 0; x < to; ++x) taps[x] = TapAt(x, from, to);
        groups.assign(static_cast<size_t>(to + 7) / 8, Group{});
        for (size_t g = 0; g < groups.size(); ++g) BuildGroup(static_cast<int>(g) * 8, groups[g]);
    }

    void BuildGroup(int x0, Group& g) const {
        g.base = taps[x0].left;
        g.wide = x0 + 8 <= to && g.base + 9 <= from;
        for (int j = 0; j < 8 && g.wide; ++j) {
            const Tap t = taps[x0 + j];
            g.wide = t.left - g.base <= 7;
            g.offsets[j] = t.left - g.base;
            auto& half = SlotOf(j) < 16 ? g.lowWeights : g.highWeights;
            std::fill_n(half.begin() + (SlotOf(j) % 16), 4, static_cast<int16_t>(t.weight));
        }
    }
};

// View pixel x of one world row across, into its scaled row.
void AcrossOne(const uint32_t* row, const ColumnTable& t, int x, int16_t* scaled) {
    const Tap tap = t.taps[x];
    const uint32_t l = row[tap.left], r = row[std::min(tap.left + 1, t.from - 1)];
    for (int c = 0; c < 4; ++c) {
        const int a = (l >> (8 * c)) & 255, b = (r >> (8 * c)) & 255;
        scaled[SlotOf(x) + c] = static_cast<int16_t>(
            (a << kFractionBits) + MulRound((b - a) << kFractionBits, tap.weight));
    }
}

// View pixel x of two scaled rows mixed, `weight` of the lower one.
void MixOne(const int16_t* upper, const int16_t* lower, int weight, int x, uint32_t* to) {
    uint32_t v = 0;
    for (int c = 0; c < 4; ++c) {
        const int a = upper[SlotOf(x) + c], b = lower[SlotOf(x) + c];
        const int m = (a + MulRound(b - a, weight) + (1 << (kFractionBits - 1))) >> kFractionBits;
        v |= static_cast<uint32_t>(std::clamp(m, 0, 255)) << (8 * c);
    }
    to[x] = v;
}

#if defined(LUMIVALE_STRETCH_AVX2)
// Sixteen channels across: the left ones plus the weighed difference to the right ones.
LUMIVALE_AVX2 inline __m256i AcrossHalf(__m256i left, __m256i right, const int16_t* weights) {
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights));
    const __m256i d = _mm256_slli_epi16(_mm256_sub_epi16(right, left), kFractionBits);
    return _mm256_add_epi16(_mm256_slli_epi16(left, kFractionBits), _mm256_mulhrs_epi16(d, w));
}

// Eight view pixels across: the lanes' left pixels and their right neighbours come from two
// loads one pixel apart, spread by the same lane offsets (a view at least as large as its world
// reads at most eight neighbouring pixels a group, so no second pair of loads is needed).
LUMIVALE_AVX2 inline void Across8(const uint32_t* row, const Group& g, int16_t* scaled) {
    const __m256i offsets = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(g.offsets.data()));
    const auto* at = reinterpret_cast<const __m256i*>(row + g.base);
    const __m256i l = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(at), offsets);
    const __m256i r = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + g.base + 1)), offsets);
    const __m256i zero = _mm256_setzero_si256();
    auto* to = reinterpret_cast<__m256i*>(scaled);
    _mm256_storeu_si256(to, AcrossHalf(_mm256_unpacklo_epi8(l, zero), _mm256_unpacklo_epi8(r, zero),
                                       g.lowWeights.data()));
    _mm256_storeu_si256(to + 1, AcrossHalf(_mm256_unpackhi_epi8(l, zero),
                                           _mm256_unpackhi_epi8(r, zero), g.highWeights.data()));
}

LUMIVALE_AVX2 void AcrossAvx2(const uint32_t* row, const ColumnTable& t, int16_t* scaled) {
    for (size_t i = 0; i < t.groups.size(); ++i) {
        const Group& g = t.groups[i];
        const int x0 = static_cast<int>(i) * 8;
        if (g.wide)
            Across8(row, g, scaled + x0 * 4);
        else
            for (int x = x0; x < std::min(x0 + 8, t.to); ++x) AcrossOne(row, t, x, scaled);
    }
}

// Sixteen 16-bit channels of two scaled rows mixed and brought back to eight bits.
LUMIVALE_AVX2 inline __m256i MixHalf(const int16_t* upper, const int16_t* lower, __m256i weight) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper)),
                  b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower));
    const __m256i m = _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), weight));
    return _mm256_srli_epi16(_mm256_add_epi16(m, _mm256_set1_epi16(1 << (kFractionBits - 1))),
                             kFractionBits);
}

// Whole groups of eight view pixels; returns where it stopped. The view is far larger than the
// caches and not read again soon, so aligned rows are written with streaming stores.
template <bool kStream>
LUMIVALE_AVX2 int MixAvx2(const int16_t* upper, const int16_t* lower, int weight, int width,
                          uint32_t* to) {
    const __m256i w = _mm256_set1_epi16(static_cast<int16_t>(weight));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i px = _mm256_packus_epi16(MixHalf(upper + x * 4, lower + x * 4, w),
                                               MixHalf(upper + x * 4 + 16, lower + x * 4 + 16, w));
        auto* at = reinterpret_cast<__m256i*>(to + x);
        if constexpr (kStream)
            _mm256_stream_si256(at, px);
        else
            _mm256_storeu_si256(at, px);
    }
    return x;
}
#undef LUMIVALE_AVX2
#endif

void Across(const uint32_t* row, const ColumnTable& t, int16_t* scaled) {
#if defined(LUMIVALE_STRETCH_AVX2)
    if (WideLoopsUsable()) return AcrossAvx2(row, t, scaled);
#endif
    for (int x = 0; x < t.to; ++x) AcrossOne(row, t, x, scaled);
}

void Mix(const int16_t* upper, const int16_t* lower, int weight, int width, bool stream,
         uint32_t* to) {
    int x = 0;
#if defined(LUMIVALE_STRETCH_AVX2)
    if (WideLoopsUsable())
        x = stream ? MixAvx2<true>(upper, lower, weight, width, to)
                   : MixAvx2<false>(upper, lower, weight, width, to);
#else
    (void)stream;
#endif
    for (; x < width; ++x) MixOne(upper, lower, weight, x, to);
}

// The two scaled rows in use, each world row scaled once however many view rows mix it: rows
// are asked for in order, two neighbours at a time, so row y can live in slot y % 2.
class ScaledRing {
public:
    // `rows` is the ring's storage, kept from frame to frame by its caller.
    ScaledRing(const uint32_t* world, int pitch, const ColumnTable& t, std::vector<int16_t>& rows)
        : world_(world), pitch_(pitch), table_(t) {
        const size_t rowSize = t.groups.size() * 32;
        rows.resize(2 * rowSize);
        slots_ = {rows.data(), rows.data() + rowSize};
    }

    const int16_t* Row(int y) {
        const int slot = y % 2;
        if (held_[slot] != y) {
            Across(PixelRow(world_, pitch_, y), table_, slots_[slot]);
            held_[slot] = y;
        }
        return slots_[slot];
    }

private:
    const uint32_t* world_;
    int pitch_;
    const ColumnTable& table_;
    std::array<int16_t*, 2> slots_{};
    std::array<int, 2> held_{-1, -1};
};

const ColumnTable& TableFor(int width, int viewWidth) {
    thread_local ColumnTable table;
    if (table.from != width || table.to != viewWidth) table.Build(width, viewWidth);
    return table;
}

}  // namespace

void StretchWorld(const uint32_t* world, int worldPitch, int width, int height, uint32_t* view,
                  int viewPitch, int viewWidth, int viewHeight) {
    if (width <= 0 || height <= 0 || viewWidth <= 0 || viewHeight <= 0) return;
    thread_local std::vector<int16_t> rows;
    ScaledRing ring(world, worldPitch, TableFor(width, viewWidth), rows);
    const bool stream = reinterpret_cast<uintptr_t>(view) % 32 == 0 && viewPitch % 32 == 0;
    for (int y = 0; y < viewHeight; ++y) {
        const Tap tap = TapAt(y, height, viewHeight);
        const int16_t* upper = ring.Row(tap.left);
        const int16_t* lower = tap.weight ? ring.Row(tap.left + 1) : upper;
        Mix(upper, lower, tap.weight, viewWidth, stream, PixelRow(view, viewPitch, y));
    }
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

}  // namespace platform::sdl
