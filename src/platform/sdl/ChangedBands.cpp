#include "platform/sdl/ChangedBands.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform::sdl {
namespace {

// A multiply-xor hash over 64-bit words in four independent lanes (the multiplies overlap), then
// mixed down. Differs for any realistic change of a chunk's pixels.
uint64_t HashChunk(const uint32_t* pixels, int count) {
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    uint64_t lane[4] = {1, 2, 3, 4};
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        for (int l = 0; l < 4; ++l) {
            uint64_t word;
            std::memcpy(&word, pixels + i + 2 * l, sizeof word);
            lane[l] = (lane[l] ^ word) * kMul;
            lane[l] ^= lane[l] >> 29;
        }
    }
    uint64_t h = static_cast<uint64_t>(count);
    for (; i < count; ++i) h = (h ^ pixels[i]) * kMul;
    for (uint64_t l : lane) h = (h ^ l) * kMul, h ^= h >> 32;
    return h;
}

}  // namespace

const std::vector<PixelRect>& ChangedBands::Compare(const uint32_t* pixels, int pitch, int width,
                                                    int height, bool whole) {
    bands_.clear();
    if (width <= 0 || height <= 0) return bands_;
    const int chunks = (width + kChunkPixels - 1) / kChunkPixels;
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        hashes_.assign(static_cast<size_t>(chunks) * height, 0);
        whole = true;
    }
    PixelRect band;
    int lastChanged = -1;  // the band's last changed row
    auto close = [&] {
        if (lastChanged < 0) return;
        band.height = lastChanged + 1 - band.y;
        bands_.push_back(band);
        lastChanged = -1;
    };
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            reinterpret_cast<const uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
        uint64_t* kept = hashes_.data() + static_cast<size_t>(y) * chunks;
        int first = chunks, last = -1;
        for (int c = 0; c < chunks; ++c) {
            const int x = c * kChunkPixels;
            const uint64_t h = HashChunk(row + x, std::min(kChunkPixels, width - x));
            if (h == kept[c] && !whole) continue;
            kept[c] = h;
            first = std::min(first, c);
            last = c;
        }
        if (last < 0) {
            if (lastChanged >= 0 && y - lastChanged > kJoinRows) close();
            continue;
        }
        const int x0 = first * kChunkPixels, x1 = std::min(width, (last + 1) * kChunkPixels);
        if (lastChanged < 0) {
            band = {x0, y, x1 - x0, 0};
        } else {
            const int right = std::max(band.x + band.width, x1);
            band.x = std::min(band.x, x0);
            band.width = right - band.x;
        }
        lastChanged = y;
    }
    close();
    return bands_;
}

}  // namespace platform::sdl
