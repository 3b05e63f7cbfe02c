#pragma once
// Small GIF files built byte by byte for tests: a two-colour palette (black, white) and images
// of one pixel, so frames are easy to tell apart.
#include <cstdint>
#include <vector>

namespace testsupport {

using GifBytes = std::vector<std::uint8_t>;

inline void Put16(GifBytes& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// A GIF89a header of `width` x `height` with the two-colour global palette.
inline GifBytes GifHeader(int width, int height) {
    GifBytes b = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(b, width);
    Put16(b, height);
    b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF});
    return b;
}

// The looping block with `count` passes (0: endless).
inline void AddLoop(GifBytes& b, int count) {
    b.insert(b.end(),
             {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01});
    Put16(b, count);
    b.push_back(0x00);
}

// An image of `w` x `h` at (0, 0) whose data is one pixel, white or black, then the end of the
// data (a larger rectangle is therefore cut short). `delay` in hundredths; -1 leaves out the
// graphic control block.
inline void AddImage(GifBytes& b, int w, int h, int delay = -1, bool white = true) {
    if (delay >= 0) {
        b.insert(b.end(), {0x21, 0xF9, 0x04, 0x00});
        Put16(b, delay);
        b.insert(b.end(), {0x00, 0x00});
    }
    b.push_back(0x2C);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, w);
    Put16(b, h);
    b.push_back(0x00);
    // Code size 2: clear, the pixel, end.
    b.insert(b.end(), {0x02, 0x02, static_cast<std::uint8_t>(white ? 0x4C : 0x44), 0x01, 0x00});
}

// A 1x1 animation: one image per delay, alternating white and black; `loop` -1 means no
// looping block.
inline GifBytes MakeGif(const std::vector<int>& delays, int loop = -1) {
    GifBytes b = GifHeader(1, 1);
    if (loop >= 0) AddLoop(b, loop);
    for (size_t i = 0; i < delays.size(); ++i) AddImage(b, 1, 1, delays[i], i % 2 == 0);
    b.push_back(0x3B);
    return b;
}

}  // namespace testsupport
