#pragma once
// Pixel buffers the size of a frame (the world and view targets, the backdrop's raster) are
// walked every frame along rows and, for turned pictures, across them. In 4 KiB pages each is
// thousands of pages, more than the processor's address cache holds, so every frame pays for
// page-table walks. Where the system grants transparent huge pages on request, SDL's large
// allocations ask for them; everything else is allocated by SDL's own functions as before.
#include <cstddef>

namespace platform::sdl {

// Routes SDL's allocations through the functions below from now on; once, at any time (blocks
// made before keep their own free).
void UseLargePagesForPixels();

namespace largepages {

// Blocks of at least this many bytes are aligned to and advised for 2 MiB pages.
inline constexpr std::size_t kThreshold = std::size_t{4} << 20;

// malloc, calloc (null when count * size overflows), realloc and free semantics. Smaller blocks
// go to SDL's original functions; large ones are kept apart so that each is freed by what made it.
void* Malloc(std::size_t bytes);
void* Calloc(std::size_t count, std::size_t size);
void* Realloc(void* block, std::size_t bytes);
void Free(void* block);
// Large blocks alive now.
std::size_t LargeCount();

}  // namespace largepages
}  // namespace platform::sdl
