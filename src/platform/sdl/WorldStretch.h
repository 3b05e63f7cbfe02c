#pragma once
// Scales the world to a view of any size, smoothly (bilinear over pixel centres, the edge pixels
// repeated past the ends), for every size but exactly double, which has a pass of its own. Two
// steps: each world row that is needed is scaled across to the view's width once, into a ring of
// two rows that stays in the caches; each view row is then the two nearest of those mixed. The
// intermediate rows keep seven bits below each channel's integer part, so the only rounding that
// shows is the last one: every channel is within 1 of the exact bilinear value, and exactly the
// world's where a sample falls on a world pixel.
#include <cstdint>

namespace platform::sdl {

// Fills the `viewWidth` x `viewHeight` pixels of `view` from the `width` x `height` pixels of
// `world` (both 32 bits a pixel, pitches in bytes; a row's padding is left alone). Any sizes
// work; the wide loops are for views at least as large as their world.
void StretchWorld(const uint32_t* world, int worldPitch, int width, int height, uint32_t* view,
                  int viewPitch, int viewWidth, int viewHeight);

}  // namespace platform::sdl
