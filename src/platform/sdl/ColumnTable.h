#pragma once
// The columns of an unturned picture drawn along a view row: since neither turned nor sheared,
// its columns fall at the same view pixels on every row, so what each pixel samples across is
// worked out once a draw.
#include <cstdint>
#include <vector>

namespace platform::sdl {

// For each view pixel of a row, its left texel and its horizontal weight (fx << 8 in all four
// lanes, as the general loop has it), padded to a whole number of four-pixel groups.
struct ColumnTable {
    int x0 = 0, x1 = -1;
    int32_t u0 = 0, du = 0;      // fixed-point texel column at x0, and its step a pixel
    int first = 0, last = 0;     // the texels the row's samples read, both ends included
    std::vector<int32_t> texel;  // counted from `first`
    std::vector<uint64_t> weight;

    void Build(int fromX, int toX, int32_t u, int32_t step);
    int Pixels() const { return x1 - x0 + 1; }
};

}  // namespace platform::sdl
