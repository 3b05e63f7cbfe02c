#pragma once
// Copies straight-alpha ARGB8888 pixels onto an ARGB8888 view with a colour and alpha multiplier,
// blended over what is there (alpha of the view accumulates coverage). SDL's own blitter takes a
// slow generic path as soon as a colour multiplier is set; sprites are nearly always tinted or
// faded, so this is the hot loop of a frame.
#include <cstdint>

namespace platform::sdl {

struct BlitTint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Blends `width` x `height` pixels of `src` onto `dst` (pitches in bytes). `opaque`: every source
// pixel has alpha 255, so an untinted opaque copy is a plain copy.
void SoftBlit(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int width, int height,
              BlitTint tint, bool opaque);

}  // namespace platform::sdl
