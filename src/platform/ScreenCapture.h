#pragma once
// The screen as last drawn, as 24-bit RGB (no alpha), and written to a PNG file. The renderer in
// use registers where its last frame lives; without one there is nothing to capture.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // rows top to bottom, 3 bytes a pixel (R, G, B)
    bool Empty() const { return width <= 0 || height <= 0; }
};

class ScreenCapture {
public:
    // Fills an image with the last drawn frame; false when there is none.
    using Source = std::function<bool(RgbImage& out)>;

    // Installs the renderer's source (nullptr removes it).
    static void SetSource(Source source);
    // The last drawn frame, or an empty image when nothing has been drawn.
    static RgbImage Capture();
    // Writes the last drawn frame as PNG to `path`, replacing the file; false (and a log line)
    // when there is no frame or the file cannot be written.
    static bool CaptureToFile(const std::string& path);

    // PNG bytes of `image` (8 bits a channel, RGB); empty on failure.
    static std::vector<uint8_t> EncodePng(const RgbImage& image);
    // Writes `image` as PNG to `path` through a temporary file, so readers never see half a file.
    static bool WritePng(const RgbImage& image, const std::string& path);
};

}  // namespace platform
