#pragma once
// Row `y` of 32-bit pixels laid out `pitch` bytes a row (surfaces' rows may be padded).
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace platform::sdl {

inline const uint32_t* PixelRow(const uint32_t* pixels, int pitch, int y) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                             static_cast<std::ptrdiff_t>(y) * pitch);
}

inline uint32_t* PixelRow(uint32_t* pixels, int pitch, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                       static_cast<std::ptrdiff_t>(y) * pitch);
}

// Asks for `width` pixels from `row` on. Sprite rows are short and the view is far larger than the
// caches: blits ask for the view's row after next while they draw this one, so its loads do not
// wait on memory.
inline void PrefetchRow(const uint32_t* row, int width) {
#if defined(__SSE2__)
    const auto* at = reinterpret_cast<const char*>(row);
    for (int b = 0; b < width * 4; b += 64) _mm_prefetch(at + b, _MM_HINT_T0);
#else
    (void)row, (void)width;
#endif
}

}  // namespace platform::sdl
