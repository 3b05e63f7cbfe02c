#pragma once
// Turns PNG or JPEG bytes into one frame of straight-alpha ARGB pixels. The picture's size is read
// from its header first, so a picture beyond the limits is refused before it is decoded; anything
// that is neither PNG nor JPEG, or does not decode, gives one log line and no frame (loop count
// -1, size 0 x 0). A decoded picture has loop count 1 and its frame a delay of 1 second. Safe on
// any thread.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/image/DecodedImage.h"

namespace platform {

class StillImageDecoder {
public:
    struct Size {
        int width = 0, height = 0;
    };
    // The width and height a PNG or JPEG header announces; none for anything else.
    static std::optional<Size> HeaderSize(const std::uint8_t* data, std::size_t size);

    static DecodedImage Decode(const std::uint8_t* data, std::size_t size,
                               const ImageLimits& limits = {});
};

}  // namespace platform
