#pragma once
// Pictures decoded from bytes that came from outside: frames of straight-alpha ARGB pixels
// (0xAARRGGBB, rows top to bottom), each with how long it stays on screen.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct DecodedFrame {
    std::vector<std::uint32_t> argb;  // width x height pixels of the whole picture
    double delaySeconds = 0;
};

struct DecodedImage {
    std::vector<DecodedFrame> frames;  // empty on failure
    int loopCount = -1;         // GIF: the looping block's count, 0 without one; -1 on failure
    int width = 0, height = 0;  // the picture's size; 0 x 0 on failure

    bool Ok() const { return !frames.empty(); }
};

// What a decoder may spend on one untrusted picture; anything larger is refused before the
// memory is taken.
struct ImageLimits {
    std::size_t maxBytes = std::size_t{64} << 20;  // every decoded frame together
    int maxSide = 4096;                            // canvas width and height
    std::size_t maxFrames = 10000;                 // frames of one animation (each has bookkeeping)
};

}  // namespace platform
