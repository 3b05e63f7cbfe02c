#pragma once
// Draws a picture turned, scaled and mirrored onto an ARGB8888 view: every view pixel inside the
// transformed picture is mapped back into it and sampled bilinearly, tinted and blended over what
// is there (the view's alpha accumulates coverage, as SoftBlit does). Parts of animated figures
// turn and stretch every frame, so this runs for many sprites a frame; SDL's own rotated copy
// costs about a hundred times more per sprite.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sdl/SoftBlit.h"

namespace platform::sdl {

// Texel coordinates inside the blit are fixed point with this many bits of fraction.
inline constexpr int kAffineFixedBits = 16;

// A picture prepared for sampling: premultiplied alpha, so colours next to transparent pixels do
// not bleed dark, and a border of one transparent pixel all round, so edges fade out over a pixel
// and the sampler never reads outside the picture.
struct AffineSource {
    int width = 0, height = 0;  // the picture, without the border
    int stride = 0;             // pixels per row: width + 2
    // Where anything shows: the box of non-transparent pixels grown by one transparent pixel
    // (inside the picture), [x0, x1) x [y0, y1). Drawing skips what lies outside it: much of a
    // figure's part or a light's glow is empty margin.
    int visibleX0 = 0, visibleY0 = 0, visibleX1 = 0, visibleY1 = 0;
    // Rows end with a few spare transparent pixels, so loops may read four pixels past the last.
    std::vector<uint32_t> pixels;

    // A coarse map of the bordered picture for the turned loop: the picture is cut into cells of
    // 4x4 texels, and the entry of cell (cx, cy) covers the window of 2x2 cells from it, grown by
    // one texel to the right and down: 9x9 texels from (4 cx, 4 cy). It holds the window's one
    // premultiplied colour where it has no other, else kMixedBlock. Every sample whose top-left
    // texel lies in the window's first 8x8 weighs only texels of the window, so a group of samples
    // there is that colour without a texel load. Entries are `blockStride` a row, from cell
    // (-1, -1): a mixed row and column lead, so a window may start a cell before the first.
    // Flat-shaded art is mostly such windows, or empty ones; the map is a 16th of the picture and
    // stays in the caches while the picture is drawn. None where too few windows are flat for the
    // look-ups to pay.
    static constexpr int kBlockShift = 2;  // texels to cells
    // Alpha 0 with colour: never a premultiplied colour.
    static constexpr uint32_t kMixedBlock = 0x00ffffffu;
    int blockStride = 0;
    std::vector<uint32_t> blocks;
    // The map read along rows, for pictures drawn unturned: per cell row, the runs of cells
    // [from, to) where every sample whose top-left texel lies in the cell (its row in the cell
    // row) is the run's one colour, by the map; mixed cells are in none. Cell row cy's runs are
    // rowRuns[rowRunStart[cy]] up to rowRuns[rowRunStart[cy + 1]]. Empty without a map.
    struct FlatRun {
        int from, to;
        uint32_t colour;
    };
    std::vector<FlatRun> rowRuns;
    std::vector<int> rowRunStart;

    // From straight-alpha ARGB8888 pixels (`pitch` bytes a row).
    static AffineSource From(const uint32_t* pixels, int pitch, int width, int height);
    size_t Bytes() const {
        return (pixels.size() + blocks.size()) * sizeof(uint32_t) +
               rowRuns.size() * sizeof(FlatRun) + rowRunStart.size() * sizeof(int);
    }
};

// Where the picture lands: view position = origin + u * uAxis + v * vAxis for picture coordinates
// (u, v) in pixels from its top-left corner (u to the right, v down the picture). Any 2x2 matrix
// that is not degenerate: rotation, scale and mirroring alike.
struct AffinePlacement {
    float originX = 0, originY = 0;
    float uAxisX = 1, uAxisY = 0;
    float vAxisX = 0, vAxisY = 1;
};

// The view area drawing may touch: [x0, x1) x [y0, y1).
struct ClipRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Whether the shortcuts for stretched but unturned pictures, for opaque pixels and for the
// empty margins may be taken (the default); tests turn them off to check them against the
// general loop.
void AllowAffineShortcuts(bool allowed);

// Draws `source` at `placement` onto `dst` (`dstPitch` bytes a row), inside `clip`.
void AffineBlit(const AffineSource& source, const AffinePlacement& placement, uint32_t* dst,
                int dstPitch, ClipRect clip, BlitTint tint);

}  // namespace platform::sdl
