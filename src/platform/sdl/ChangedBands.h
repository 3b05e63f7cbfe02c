#pragma once
// Which parts of a frame differ from the frame shown before it, so a window shows a new frame by
// sending the display server only those: bands of rows, each as wide as the columns of fixed-width
// chunks that changed in it. A chunk is compared by a 64-bit hash of its pixels, kept from the
// last frame (no copy of the frame is kept). A hash can in principle miss a change, so a caller
// sends a whole frame now and then (and whenever the window system asks for a repaint).
#include <cstdint>
#include <vector>

namespace platform::sdl {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

class ChangedBands {
public:
    static constexpr int kChunkPixels = 128;
    // Unchanged rows between two changed ones that still join them into one band: every band is
    // one request to the display server.
    static constexpr int kJoinRows = 8;

    // Compares the frame at `pixels` (32-bit pixels, `pitch` bytes a row) with the last one and
    // keeps its hashes; returns the rectangles to send, empty when nothing changed. With `whole`,
    // or when the size changed, the whole frame is one rectangle.
    const std::vector<PixelRect>& Compare(const uint32_t* pixels, int pitch, int width, int height,
                                          bool whole);

private:
    std::vector<uint64_t> hashes_;  // per row, per chunk
    int width_ = 0, height_ = 0;
    std::vector<PixelRect> bands_;
};

}  // namespace platform::sdl
