#pragma once
// Turns GIF bytes into the frames a browser would show: each frame composited on the canvas of
// the ones before it (disposal methods, transparency, local palettes, interlace), with its delay
// and the file's loop count. Bytes are treated as hostile: a canvas larger than the limits, or
// frames that would take more memory than they allow, are refused before the memory is taken; a
// truncated file keeps the frames that decoded whole. Any failure writes one log line and gives
// no frames, loop count -1 and size 0 x 0. Safe on any thread.
#include <cstddef>
#include <cstdint>

#include "platform/image/DecodedImage.h"

namespace platform {

class GifDecoder {
public:
    // Delay of a frame whose graphic control extension gives `hundredths`: hundredths / 100,
    // 0.1 s when that is 0 or less.
    static double DelayOf(int hundredths);
    // A frame without a graphic control extension stays 1/60 s.
    static constexpr double kDelayWithoutControl = 1.0 / 60.0;

    static DecodedImage Decode(const std::uint8_t* data, std::size_t size,
                               const ImageLimits& limits = {});
};

}  // namespace platform
