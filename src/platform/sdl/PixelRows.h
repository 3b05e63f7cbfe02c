#pragma once
// Row `y` of 32-bit pixels laid out `pitch` bytes a row (surfaces' rows may be padded).
#include <cstddef>
#include <cstdint>

namespace platform::sdl {

inline const uint32_t* PixelRow(const uint32_t* pixels, int pitch, int y) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                             static_cast<std::ptrdiff_t>(y) * pitch);
}

inline uint32_t* PixelRow(uint32_t* pixels, int pitch, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                       static_cast<std::ptrdiff_t>(y) * pitch);
}

}  // namespace platform::sdl
