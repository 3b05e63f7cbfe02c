#pragma once
// The light falling on each part of the view, at a half or a quarter of the view's resolution
// (DownscaleFor): the ambient light
// (sum of global lights) plus every point and spot light's contribution. Applied to the pixels the
// world drew, it multiplies their colour; where nothing of the world was drawn (alpha 0: the
// camera's background) the light does not reach, and partly covered pixels are lit in part.
// Pure CPU work on ARGB8888 pixels, so headless and window runs light alike.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
struct FrameDrawList;
struct LightShape;
}  // namespace engine

namespace platform::sdl {

class LightMap {
public:
    // View pixels per light cell, each way: 2, or 4 for views taller than 720 pixels, so the
    // light's cost stays about that of a 1280x720 view (light is smooth; the cells do not show).
    static int DownscaleFor(int viewHeight) { return viewHeight > 720 ? 4 : 2; }
    static constexpr float kMaxLight = 4;  // brighter light saturates

    // Computes the light for a view of `viewWidth` x `viewHeight` pixels showing `frame`'s camera.
    void Build(const engine::FrameDrawList& frame, int viewWidth, int viewHeight);
    // Multiplies the ARGB8888 view pixels (`pitch` bytes a row) by the light, weighted by alpha.
    void Apply(uint32_t* pixels, int pitch, int viewWidth, int viewHeight) const;
    // The same for one view row `y` of `viewWidth` pixels, read from `in` and written to `out`
    // (the same row, or another of that width), so a later pass over the pixels can light them
    // on its way instead of a pass of their own.
    void ApplyRow(const uint32_t* in, uint32_t* out, int y, int viewWidth) const;
    // Only pixels [from, to) of that row: what a pass that lights rows on its way with CellsOf
    // leaves to light (the pixels its wide loop does not reach).
    void ApplyRow(const uint32_t* in, uint32_t* out, int y, int from, int to) const;
    // Row `y`'s light as the pixel loops take it, for passes that light pixels on their way
    // (LightPixels8): its cells from the row's first pixel on, `cellSize` view pixels a cell, and
    // the pixels [from, to) they change, the rest keeping their colour. `from` and `to` are
    // multiples of eight pixels or the row's end.
    struct RowCells {
        const int16_t* cells;
        int cellSize, from, to;
    };
    RowCells CellsOf(int y, int viewWidth) const;
    // The light at view pixel (x, y) as computed (1 = unchanged colour).
    engine::Color At(int x, int y) const;

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    struct Cell {
        // (light - 1) x 16, the light in 8.8 fixed point; a is always 0 so alpha stays as it is
        int16_t b, g, r, a;
    };
    static constexpr int kBlock = 8;  // cells a row are lit in blocks of this many
    int width_ = 0, height_ = 0, stride_ = 0, downscale_ = 2;

    // Per row, the cells lit this frame and last frame ([lo, hi) in whole blocks, empty when
    // lo >= hi): only those are lit and reset, the rest of the map stays at the ambient light.
    // After Build, previousSpans_ holds the spans of the frame just built.
    std::vector<std::pair<int, int>> spans_, previousSpans_;
    engine::Color ambient_{-1, -1, -1, -1};
    bool ambientIsOne_ = false;  // outside the lit spans the light leaves colours as they are
    std::vector<Cell> cells_;    // stride_ cells a row
    std::vector<float> sums_;    // what the lights add along the row being built, per channel
};

}  // namespace platform::sdl
