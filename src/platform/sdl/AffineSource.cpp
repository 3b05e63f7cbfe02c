// Pictures prepared for the affine blit: premultiplied, bordered, their visible box found and
// their flat windows mapped, once per raster.
#include "platform/sdl/AffineBlit.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/sdl/PixelRows.h"

namespace platform::sdl {
namespace {

// Straight-alpha pixels to premultiplied ones: each colour c * a / 255, rounded. With
// x = c * a + 127, (x + 1 + (x >> 8)) >> 8 is exactly x / 255 for every byte pair and stays
// within 16 bits, so four pixels take a few 16-bit steps at a time.
void PremultiplyRow(const uint32_t* from, uint32_t* to, int width) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    auto pre = [&](__m128i c) {  // two pixels, a channel a word
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xFF), 0xFF);
        const __m128i v = _mm_add_epi16(_mm_mullo_epi16(c, a), half);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
    for (; x + 4 <= width; x += 4) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i out =
            _mm_packus_epi16(pre(_mm_unpacklo_epi8(px, zero)), pre(_mm_unpackhi_epi8(px, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                         _mm_or_si128(_mm_andnot_si128(alpha, out), _mm_and_si128(px, alpha)));
    }
#endif
    for (; x < width; ++x) {
        const uint32_t px = from[x], a = px >> 24;
        auto scaled = [a](uint32_t c) { return (c * a + 127) / 255; };
        to[x] = (a << 24) | (scaled((px >> 16) & 255) << 16) | (scaled((px >> 8) & 255) << 8) |
                scaled(px & 255);
    }
}

// One row of bordered texels against the cells it belongs to: per cell, its colour when the
// cell's columns and the first column of the next one agree (as far as the row goes), else the
// mixed marker. Reads up to four texels past a cell: rows are followed by more texels, the last
// one by the picture's spare ones.
void FlatRuns(const uint32_t* texels, int lastColumn, int cellColumns, uint32_t* runs) {
    static_assert(AffineSource::kBlockShift == 2, "four texels a cell");
    for (int cx = 0; cx < cellColumns; ++cx) {
        const uint32_t* t = texels + 4 * cx;
        const int need = (1 << std::min(4, lastColumn - 4 * cx)) - 1;
#if defined(__SSE2__)
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 1));
        const int equal = _mm_movemask_ps(_mm_castsi128_ps(
            _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)), next)));
#else
        int equal = 0;
        for (int i = 0; i < 4; ++i) equal |= (t[i] == t[i + 1]) << i;
#endif
        runs[cx] = (equal & need) == need ? t[0] : AffineSource::kMixedBlock;
    }
}

// The colour of every cell, grown by one texel right and down, row by row: a texel row on a
// cell boundary is the last row of the cell above it and the first of the cell below.
std::vector<uint32_t> FlatCells(const AffineSource& s, int columns, int rows) {
    constexpr int kShift = AffineSource::kBlockShift;
    std::vector<uint32_t> cells(static_cast<size_t>(columns) * rows);
    std::vector<uint32_t> runs(static_cast<size_t>(columns));
    auto fold = [&](int cy) {
        uint32_t* cell = cells.data() + static_cast<size_t>(cy) * columns;
        for (int cx = 0; cx < columns; ++cx)
            if (cell[cx] != runs[static_cast<size_t>(cx)]) cell[cx] = AffineSource::kMixedBlock;
    };
    for (int y = 0; y < s.height + 2; ++y) {
        FlatRuns(s.pixels.data() + static_cast<size_t>(y) * s.stride, s.width + 1, columns,
                 runs.data());
        const int cy = y >> kShift;
        if ((y & ((1 << kShift) - 1)) != 0) {
            fold(cy);
            continue;
        }
        if (cy > 0) fold(cy - 1);
        if (cy < rows)
            std::copy(runs.begin(), runs.end(),
                      cells.begin() + static_cast<std::ptrdiff_t>(cy) * columns);
    }
    return cells;
}

// Whether the map saves more than it costs: a look-up that finds a mixed window adds about half
// of what one that finds a flat or empty window saves. Measured, large pictures gain from about a
// third of flat windows on, but small turned sprites with up to half lose a little, so pictures
// of fine detail (a figure's small parts with their outlines) go without it. Counted over the
// windows where anything shows.
bool BlocksPay(const AffineSource& s) {
    constexpr int kShift = AffineSource::kBlockShift;
    int windows = 0, flat = 0;
    for (int cy = s.visibleY0 >> kShift; cy <= s.visibleY1 >> kShift; ++cy)
        for (int cx = s.visibleX0 >> kShift; cx <= s.visibleX1 >> kShift; ++cx, ++windows)
            flat += s.blocks[static_cast<size_t>(cy + 1) * s.blockStride + cx + 1] !=
                    AffineSource::kMixedBlock;
    return 2 * flat >= windows && windows > 0;
}

// The map's runs along each cell row. A sample whose top-left texel lies in cell (cx, cy) takes
// its texels from the window of that cell or of the cell before, in that cell row or the one
// above (each window holds the first eight texels of its nine each way): any of the four that is
// flat gives the cell its colour, and all that are flat give the same one, as they share a texel.
void BuildRowRuns(AffineSource& s) {
    constexpr uint32_t kMixed = AffineSource::kMixedBlock;
    const int columns = s.blockStride - 1,
              rows = static_cast<int>(s.blocks.size()) / s.blockStride - 1;
    s.rowRunStart.assign(1, 0);
    for (int cy = 0; cy < rows; ++cy) {
        // Window (cx, cy) at below[cx], (cx, cy - 1) at above[cx]; the mixed lead row and column
        // stand before the first.
        const uint32_t* below =
            s.blocks.data() + static_cast<std::ptrdiff_t>(cy + 1) * s.blockStride + 1;
        const uint32_t* above = below - s.blockStride;
        auto colour = [&](int cx) {
            for (uint32_t c : {below[cx], below[cx - 1], above[cx], above[cx - 1]})
                if (c != kMixed) return c;
            return kMixed;
        };
        for (int from = 0; from < columns;) {
            const uint32_t c = colour(from);
            int to = from + 1;
            while (to < columns && colour(to) == c) ++to;
            if (c != kMixed) s.rowRuns.push_back({from, to, c});
            from = to;
        }
        s.rowRunStart.push_back(static_cast<int>(s.rowRuns.size()));
    }
}

// The window map: each entry the colour its 2x2 cells share (cells past the picture's last
// ones are never read, so they agree with anything), after a mixed row and column.
void BuildBlocks(AffineSource& s) {
    // The samples' top-left texels run over [0, width] x [0, height].
    const int columns = (s.width >> AffineSource::kBlockShift) + 1,
              rows = (s.height >> AffineSource::kBlockShift) + 1;
    const std::vector<uint32_t> cells = FlatCells(s, columns, rows);
    s.blockStride = columns + 1;
    s.blocks.assign(static_cast<size_t>(s.blockStride) * (rows + 1), AffineSource::kMixedBlock);
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < columns; ++cx) {
            const size_t at = static_cast<size_t>(cy) * columns + cx;
            uint32_t colour = cells[at];
            auto agree = [&](size_t other) {
                if (cells[other] != colour) colour = AffineSource::kMixedBlock;
            };
            if (cx + 1 < columns) agree(at + 1);
            if (cy + 1 < rows) agree(at + static_cast<size_t>(columns));
            if (cx + 1 < columns && cy + 1 < rows) agree(at + static_cast<size_t>(columns) + 1);
            s.blocks[static_cast<size_t>(cy + 1) * s.blockStride + cx + 1] = colour;
        }
    if (!BlocksPay(s)) s.blocks = {};
    if (!s.blocks.empty()) BuildRowRuns(s);
}

}  // namespace

AffineSource AffineSource::From(const uint32_t* pixels, int pitch, int width, int height) {
    AffineSource s;
    if (width <= 0 || height <= 0) return s;
    s.width = width;
    s.height = height;
    s.stride = width + 2;
    constexpr size_t kSpare = 4;
    s.pixels.assign(static_cast<size_t>(s.stride) * (height + 2) + kSpare, 0);
    int left = width, right = -1, top = height, bottom = -1;  // non-transparent pixels
    for (int y = 0; y < height; ++y) {
        const uint32_t* from = PixelRow(pixels, pitch, y);
        PremultiplyRow(from, s.pixels.data() + static_cast<size_t>(y + 1) * s.stride + 1, width);
        int first = 0, last = width - 1;
        while (first < width && from[first] >> 24 == 0) ++first;
        if (first == width) continue;
        while (from[last] >> 24 == 0) --last;
        left = std::min(left, first), right = std::max(right, last);
        top = std::min(top, y), bottom = y;
    }
    if (right >= 0) {
        // One transparent pixel more on each side: samples beyond it weigh only transparent
        // texels, so skipping them changes nothing.
        s.visibleX0 = std::max(0, left - 1);
        s.visibleY0 = std::max(0, top - 1);
        s.visibleX1 = std::min(width, right + 2);
        s.visibleY1 = std::min(height, bottom + 2);
    }
    BuildBlocks(s);
    return s;
}

}  // namespace platform::sdl
