/*
 * Turns the bytes of one PNG or JPEG picture into a single ARGB frame. The size is first read
 * straight from the file's header, so that the limits can refuse a picture before SDL_image takes
 * memory for its pixels. Only then is it decoded, converted to one pixel format and copied into
 * the frame. Each failure logs one line and returns an image without frames.
 */
#include "platform/image/StillImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace platform {
namespace {

DecodedImage Fail(const std::string& why) {
    engine::Log::Write("error: image: " + why);
    return {};
}

std::uint32_t Big32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}
int Big16(const std::uint8_t* p) {
    return (p[0] << 8) | p[1];
}

std::optional<StillImageDecoder::Size> PngSize(const std::uint8_t* d, std::size_t n) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the signature (8), the chunk's length and type (4 + 4), the width at 16 and
    // the height at 20, so the reads below stay in range.
    if (n < 24 || std::memcmp(d, kSignature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0)
        return std::nullopt;
    std::uint32_t w = Big32(d + 16), h = Big32(d + 20);
    // A larger value would not fit the int fields of Size.
    if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
    return StillImageDecoder::Size{static_cast<int>(w), static_cast<int>(h)};
}

// Walks the JPEG markers up to the first start-of-frame, which carries the size.
std::optional<StillImageDecoder::Size> JpegSize(const std::uint8_t* d, std::size_t n) {
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return std::nullopt;
    std::size_t pos = 2;
    while (pos + 4 <= n) {
        if (d[pos] != 0xFF) return std::nullopt;
        std::uint8_t marker = d[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        // These markers stand alone, with no length field to skip by.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            pos += 2;
            continue;
        }
        std::size_t length = static_cast<std::size_t>(Big16(d + pos + 2));
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie in the same range but are not frame headers.
        bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (pos + 9 > n) return std::nullopt;
            // Height is stored before width, after the marker (2), length (2) and sample precision
            // (1).
            return StillImageDecoder::Size{Big16(d + pos + 7), Big16(d + pos + 5)};
        }
        // The length counts its own two bytes but not the marker's: from 2, a length of 16 leads
        // to 20.
        pos += 2 + length;
    }
    return std::nullopt;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

}  // namespace

std::optional<StillImageDecoder::Size> StillImageDecoder::HeaderSize(const std::uint8_t* data,
                                                                     std::size_t size) {
    if (!data) return std::nullopt;
    if (auto png = PngSize(data, size)) return png;
    return JpegSize(data, size);
}

DecodedImage StillImageDecoder::Decode(const std::uint8_t* data, std::size_t size,
                                       const ImageLimits& limits) {
    auto header = HeaderSize(data, size);
    if (!header) return Fail("neither a PNG nor a JPEG picture");
    const int w = header->width, h = header->height;
    std::string dims = std::to_string(w) + "x" + std::to_string(h);
    if (w <= 0 || h <= 0) return Fail("empty picture " + dims);
    if (w > limits.maxSide || h > limits.maxSide)
        return Fail("picture " + dims + " exceeds " + std::to_string(limits.maxSide) + "x" +
                    std::to_string(limits.maxSide) + "; refused");
    // Widened before multiplying, so the product is not computed in int. With the default limits
    // 4096x4096 takes exactly 64 MiB and still passes.
    if (static_cast<std::size_t>(w) * h * 4 > limits.maxBytes)
        return Fail("picture " + dims + " would take more than " +
                    std::to_string(limits.maxBytes >> 20) + " MiB decoded; refused");

    SDL_RWops* rw =
        SDL_RWFromConstMem(data, static_cast<int>(std::min<std::size_t>(size, 0x7FFFFFFF)));
    if (!rw) return Fail(std::string("cannot read the bytes: ") + SDL_GetError());
    // The 1 hands `rw` over: SDL_image closes it, on failure too.
    std::unique_ptr<SDL_Surface, SurfaceFree> loaded(IMG_Load_RW(rw, 1));
    if (!loaded) return Fail(std::string("cannot decode the picture: ") + IMG_GetError());
    std::unique_ptr<SDL_Surface, SurfaceFree> argb(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return Fail(std::string("cannot convert the picture: ") + SDL_GetError());
    // The limits were checked against the header's size, and the copy below reads w x h pixels
    // from this surface.
    if (argb->w != w || argb->h != h) return Fail("picture size does not match its header " + dims);

    DecodedImage out;
    out.width = w;
    out.height = h;
    out.loopCount = 1;
    DecodedFrame frame;
    frame.delaySeconds = 1.0;
    frame.argb.resize(static_cast<std::size_t>(w) * h);
    // Copied row by row because a surface's pitch may be wider than w * 4 bytes.
    for (int y = 0; y < h; ++y)
        std::memcpy(frame.argb.data() + static_cast<std::size_t>(y) * w,
                    static_cast<const std::uint8_t*>(argb->pixels) +
                        static_cast<std::size_t>(y) * argb->pitch,
                    static_cast<std::size_t>(w) * 4);
    out.frames.push_back(std::move(frame));
    return out;
}

}  // namespace platform
