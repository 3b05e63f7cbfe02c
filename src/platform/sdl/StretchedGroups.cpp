#include "platform/sdl/StretchedGroups.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace platform::sdl {
namespace {

constexpr int kFixedBits = kAffineFixedBits;

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return q - ((a % b != 0) && ((a < 0) != (b < 0)));
}

int64_t CeilDiv(int64_t a, int64_t b) {
    return -FloorDiv(-a, b);
}

// The view pixels [from, to) of a row whose left texels lie in [t0, t1] (absolute): the texel
// of pixel i is (u0 + du * i) >> 16, monotonic in i, so they are one range.
void PixelsOver(const ColumnTable& c, int t0, int t1, int& from, int& to) {
    const int64_t lo = (int64_t{t0} << kFixedBits) - c.u0,
                  hi = (int64_t{t1 + 1} << kFixedBits) - c.u0;  // lo <= u0 + du i < hi
    int64_t a = 0, b = c.Pixels();
    if (c.du > 0) {
        a = CeilDiv(lo, c.du), b = CeilDiv(hi, c.du);
    } else if (c.du < 0) {
        a = FloorDiv(hi, c.du) + 1, b = FloorDiv(lo, c.du) + 1;
    } else if (lo > 0 || hi <= 0) {
        a = b = 0;
    }
    from = static_cast<int>(std::clamp<int64_t>(a, 0, c.Pixels()));
    to = static_cast<int>(std::clamp<int64_t>(b, from, c.Pixels()));
}

}  // namespace

void StretchedGroups::Build(const AffineSource& source, const ColumnTable& columns, int cellRow) {
    cellRow_ = cellRow;
    runs_.clear();
    chunks_.clear();
    flat_.clear();
    const int groups = columns.Pixels() / 4;
    if (!source.rowRunStart.empty()) FindFlatRuns(source, columns, cellRow);
    int at = 0;
    for (const Run& run : flat_) {
        if (run.from > at) AddSampled(columns, at, run.from);
        runs_.push_back(run);
        at = run.to;
    }
    if (groups > at) AddSampled(columns, at, groups);
}

// The map's runs of one colour along the cell row, each as the whole groups whose samples all
// fall in it; only runs wide enough to hold a group are worked out.
void StretchedGroups::FindFlatRuns(const AffineSource& source, const ColumnTable& columns,
                                   int cellRow) {
    constexpr int kShift = AffineSource::kBlockShift;
    const int groups = columns.Pixels() / 4;
    const int64_t groupSpan = 3 * std::abs(int64_t{columns.du});  // from a group's first to last
    const int end = source.rowRunStart[static_cast<size_t>(cellRow) + 1];
    for (int r = source.rowRunStart[static_cast<size_t>(cellRow)]; r < end; ++r) {
        const AffineSource::FlatRun& run = source.rowRuns[static_cast<size_t>(r)];
        const int t0 = std::max(run.from << kShift, columns.first),
                  t1 = std::min((run.to << kShift) - 1, columns.last - 1);
        if (int64_t{t1 - t0 + 1} << kFixedBits <= groupSpan) continue;
        int x0, x1;
        PixelsOver(columns, t0, t1, x0, x1);
        const int g0 = (x0 + 3) / 4, g1 = std::min(groups, x1 / 4);
        if (g0 < g1) flat_.push_back({g0, g1, run.colour});
    }
    if (columns.du < 0) std::reverse(flat_.begin(), flat_.end());
}

// Groups [from, to) to sample, and the chunks of the blended row they read: each pixel's left
// texel and the one after it.
void StretchedGroups::AddSampled(const ColumnTable& columns, int from, int to) {
    runs_.push_back({from, to, AffineSource::kMixedBlock});
    const int a = columns.texel[static_cast<size_t>(4 * from)],
              b = columns.texel[static_cast<size_t>(4 * to - 1)];
    const Chunks chunks{std::min(a, b) >> 2, ((std::max(a, b) + 1) >> 2) + 1};
    if (!chunks_.empty() && chunks.from <= chunks_.back().to && chunks.to >= chunks_.back().from) {
        chunks_.back().from = std::min(chunks_.back().from, chunks.from);
        chunks_.back().to = std::max(chunks_.back().to, chunks.to);
        return;
    }
    chunks_.push_back(chunks);
}

}  // namespace platform::sdl
