/*
 * Steps a fixed-point column across a view row, splitting it into a left texel and a blend weight
 * for each pixel, then rebases the texels on the lowest one.
 */
#include "platform/sdl/ColumnTable.h"

#include "platform/sdl/AffineBlit.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace platform::sdl {

void ColumnTable::Build(int fromX, int toX, int32_t u, int32_t step) {
    constexpr int kFixedBits = kAffineFixedBits;
    x0 = fromX, x1 = toX, u0 = u, du = step;
    const int n = toX - fromX + 1, padded = (n + 3) & ~3;
    texel.resize(static_cast<size_t>(padded));
    weight.resize(static_cast<size_t>(padded));
    first = INT32_MAX, last = INT32_MIN;
    for (int i = 0; i < padded; ++i) {
        // Padding repeats the last pixel, so it cannot widen first to last: 5 pixels give 8
        // entries, with 5 to 7 equal to entry 4.
        const int32_t at = u + step * std::min(i, n - 1);
        const int t = at >> kFixedBits;
        const uint64_t w = static_cast<uint64_t>(((at >> 9) & 127) << 8);
        texel[static_cast<size_t>(i)] = t;
        weight[static_cast<size_t>(i)] = w | w << 16 | w << 32 | w << 48;
        first = std::min(first, t), last = std::max(last, t + 1);
    }
    for (int32_t& t : texel) t -= first;  // from here on: where in the blended row
}

}  // namespace platform::sdl
