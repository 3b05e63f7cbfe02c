// Still pictures from the server (PNG, JPEG), as the house ads call the decoder: one frame of
// the header's size within the limits, or nothing.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "platform/image/StillImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::ImageLimits limits;
    platform::DecodedImage image = platform::StillImageDecoder::Decode(data, size);
    if (!image.Ok()) {
        FUZZ_REQUIRE(image.loopCount == -1 && image.width == 0 && image.height == 0);
        return 0;
    }
    auto header = platform::StillImageDecoder::HeaderSize(data, size);
    FUZZ_REQUIRE(header && header->width == image.width && header->height == image.height);
    FUZZ_REQUIRE(image.width <= limits.maxSide && image.height <= limits.maxSide);
    FUZZ_REQUIRE(image.frames.size() == 1);
    FUZZ_REQUIRE(image.frames[0].argb.size() ==
                 static_cast<std::size_t>(image.width) * image.height);
    return 0;
}
