#pragma once
// Scales the world, drawn at a capped resolution, up to the view it is shown in: smoothly
// (bilinear), with a fast path for exactly twice the size (1920x1080 on a 3840x2160 view), where
// each view pixel is three quarters of its nearest world pixel and a quarter of the next.
#include <cstdint>

struct SDL_Surface;

namespace platform::sdl {

// Fills all of `view` from all of `world` (both ARGB8888, `view` at least as large).
void UpscaleWorld(SDL_Surface* world, SDL_Surface* view);

// The exact-double path on raw rows: `dst` is 2 * width x 2 * height (pitches in bytes).
void UpscaleDouble(const uint32_t* src, int srcPitch, int width, int height, uint32_t* dst,
                   int dstPitch);

}  // namespace platform::sdl
