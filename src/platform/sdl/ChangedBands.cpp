#include "platform/sdl/ChangedBands.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "platform/sdl/PixelRows.h"

namespace platform::sdl {
namespace {

constexpr int kChunkWords = ChangedBands::kChunkPixels / 2;

// A key for every place of a 64-bit word in a chunk (splitmix64 of the place).
constexpr std::array<uint64_t, kChunkWords> MakeKeys() {
    std::array<uint64_t, kChunkWords> keys{};
    uint64_t state = 0x243F6A8885A308D3ull;
    for (uint64_t& k : keys) {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        k = z ^ (z >> 31);
    }
    return keys;
}
constexpr std::array<uint64_t, kChunkWords> kKeys = MakeKeys();

// Every word is mixed with the key of its place and the products summed (the inner loop of the
// fast non-cryptographic hashes: no chain of multiplies, so it runs at memory speed), so pixels
// that move or swap places change the sum too, not only pixels that change colour.
// `words` 64-bit words of pixels, in 32-bit halves, which compilers turn into vector multiplies
// of packed words (with a fixed count, even at -O2).
inline void Accumulate(const uint32_t* pixels, int words, uint64_t& products, uint64_t& sum) {
    for (int i = 0; i < words; ++i) {
        const uint64_t key = kKeys[static_cast<size_t>(i)];
        const uint32_t lo = pixels[2 * i] ^ static_cast<uint32_t>(key),
                       hi = pixels[2 * i + 1] ^ static_cast<uint32_t>(key >> 32);
        products += static_cast<uint64_t>(lo) * hi;
        sum += static_cast<uint64_t>(pixels[2 * i + 1]) << 32 | pixels[2 * i];
    }
}

uint64_t HashChunk(const uint32_t* pixels, int count) {
    uint64_t products = static_cast<uint64_t>(count), sum = 0;
    if (count == ChangedBands::kChunkPixels)
        Accumulate(pixels, kChunkWords, products, sum);
    else
        Accumulate(pixels, count / 2, products, sum);
    if (count % 2) sum += (pixels[count - 1] ^ kKeys[0]) * 0x9E3779B97F4A7C15ull;
    uint64_t h = (products ^ (sum >> 31) ^ (sum << 33)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ sum ^ (h >> 29)) * 0x94D049BB133111EBull;
    return h ^ (h >> 32);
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
        const uint32_t* row = PixelRow(pixels, pitch, y);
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
