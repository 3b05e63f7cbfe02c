#pragma once
// Blends a glyph's coverage mask in one colour straight into a 32-bit ARGB surface, the way SDL's
// blend mode would (colour over destination by coverage x alpha; destination alpha accumulates),
// without SDL's generic modulated blitter, which costs several times more per pixel.
#include <cstdint>

struct SDL_Surface;

namespace platform::sdl {

struct BlendColor {
    uint8_t r, g, b, a;
};

struct PixelRect {
    int x, y, w, h;
};

class CoverageBlender {
public:
    // Whether `surface` has a pixel layout Blend writes (ARGB8888 or XRGB8888).
    static bool Supports(const SDL_Surface* surface);
    // Blends `coverage` (`w` x `h` bytes, row after row) with its top-left at (x, y) in `surface`,
    // clipped to `clip` (surface pixels).
    static void Blend(SDL_Surface* surface, const PixelRect& clip, int x, int y,
                      const uint8_t* coverage, int w, int h, BlendColor color);
};

}  // namespace platform::sdl
