#include "platform/sdl/LargePages.h"

#include <SDL.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace platform::sdl {
namespace largepages {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

struct Original {
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
};

const Original& Originals() {
    static const Original o = [] {
        Original r;
        SDL_GetOriginalMemoryFunctions(&r.malloc, &r.calloc, &r.realloc, &r.free);
        return r;
    }();
    return o;
}

// The large blocks and their sizes. SDL frees from any thread (the audio thread too).
std::mutex gMutex;
std::unordered_map<void*, std::size_t>& Large() {
    static auto& blocks = *new std::unordered_map<void*, std::size_t>;
    return blocks;
}
std::atomic<std::size_t> gLargeCount{0};

void* AllocateLarge(std::size_t bytes) {
    const std::size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    void* block = nullptr;
    if (rounded < bytes || posix_memalign(&block, kHugePage, rounded) != 0) return nullptr;
    // Only a hint: refused where the system offers no huge pages, and the block works anyway.
    // Given before the first touch, so the pages can be huge from their first fault on.
    madvise(block, rounded, MADV_HUGEPAGE);
    std::lock_guard<std::mutex> lock(gMutex);
    Large()[block] = bytes;
    gLargeCount.fetch_add(1, std::memory_order_relaxed);
    return block;
}

// The block's size when it is a large one (and, with `release`, forgets it).
bool FindLarge(void* block, std::size_t& bytes, bool release) {
    if (gLargeCount.load(std::memory_order_relaxed) == 0) return false;
    std::lock_guard<std::mutex> lock(gMutex);
    auto it = Large().find(block);
    if (it == Large().end()) return false;
    bytes = it->second;
    if (release) {
        Large().erase(it);
        gLargeCount.fetch_sub(1, std::memory_order_relaxed);
    }
    return true;
}

}  // namespace

void* Malloc(std::size_t bytes) {
    if (bytes >= kThreshold)
        if (void* block = AllocateLarge(bytes)) return block;
    return Originals().malloc(bytes);
}

void* Calloc(std::size_t count, std::size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    const std::size_t bytes = count * size;
    if (bytes >= kThreshold)
        if (void* block = AllocateLarge(bytes)) return std::memset(block, 0, bytes);
    return Originals().calloc(count, size);
}

void* Realloc(void* block, std::size_t bytes) {
    if (!block) return Malloc(bytes);
    std::size_t old = 0;
    // A small block stays with its own allocator, whatever it grows to: its size is not known
    // here, so it could not be copied out.
    if (!FindLarge(block, old, false)) return Originals().realloc(block, bytes);
    void* moved = Malloc(bytes);
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(old, bytes));
    Free(block);
    return moved;
}

void Free(void* block) {
    if (!block) return;
    std::size_t bytes = 0;
    if (FindLarge(block, bytes, true)) return std::free(block);
    Originals().free(block);
}

std::size_t LargeCount() {
    return gLargeCount.load(std::memory_order_relaxed);
}

}  // namespace largepages

void UseLargePagesForPixels() {
    static const bool installed = [] {
        largepages::Originals();
        return SDL_SetMemoryFunctions(largepages::Malloc, largepages::Calloc, largepages::Realloc,
                                      largepages::Free) == 0;
    }();
    (void)installed;
}

}  // namespace platform::sdl
