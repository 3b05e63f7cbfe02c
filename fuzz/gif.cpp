// The GIF decoder with its composition and limits, as the house ads call it: frames of the
// canvas's size within the limits, or nothing at all.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "platform/image/GifDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::ImageLimits limits;
    platform::DecodedImage image = platform::GifDecoder::Decode(data, size);
    if (!image.Ok()) {
        FUZZ_REQUIRE(image.loopCount == -1 && image.width == 0 && image.height == 0);
        return 0;
    }
    FUZZ_REQUIRE(image.width > 0 && image.width <= limits.maxSide);
    FUZZ_REQUIRE(image.height > 0 && image.height <= limits.maxSide);
    FUZZ_REQUIRE(image.frames.size() <= limits.maxFrames);
    FUZZ_REQUIRE(image.loopCount >= 0 && image.loopCount <= 65535);
    std::size_t bytes = 0;
    for (const auto& frame : image.frames) {
        FUZZ_REQUIRE(frame.argb.size() == static_cast<std::size_t>(image.width) * image.height);
        FUZZ_REQUIRE(frame.delaySeconds > 0);
        bytes += frame.argb.size() * 4;
    }
    FUZZ_REQUIRE(bytes <= limits.maxBytes);
    return 0;
}
