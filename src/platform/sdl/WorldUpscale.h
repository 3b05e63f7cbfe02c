#pragma once
// Scales the world, drawn at a capped resolution, up to the view it is shown in: smoothly
// (bilinear), with a fast path for exactly twice the size (1920x1080 on a 3840x2160 view), where
// each view pixel is three quarters of its nearest world pixel and a quarter of the next (each
// way: the rows are mixed first, then the columns).
#include <cstdint>

struct SDL_Surface;

namespace platform::sdl {

class LightMap;

// Fills all of `view` from all of `world` (both ARGB8888, `view` at least as large). With a
// `light` (built for the world's size) the world is lit on the way: at exactly twice the size
// each world row is lit as it is read, leaving `world` itself unlit; otherwise `world` is lit in
// place first.
void UpscaleWorld(SDL_Surface* world, SDL_Surface* view, const LightMap* light = nullptr);

// The exact-double path on raw rows: `dst` is 2 * width x 2 * height (pitches in bytes).
void UpscaleDouble(const uint32_t* src, int srcPitch, int width, int height, uint32_t* dst,
                   int dstPitch, const LightMap* light = nullptr);

// Whether the 256-bit loops may run where the processor has them (tests compare both paths).
void AllowUpscaleAvx2(bool allowed);

}  // namespace platform::sdl
