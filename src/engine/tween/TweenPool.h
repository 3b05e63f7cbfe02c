#pragma once
// Internal: the storage behind every tween handle. Slots live in fixed chunks, so their addresses
// never move while callbacks create tweens, and are recycled through a free list, so a steady
// game allocates nothing per frame. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/TweenSlot.h"

namespace engine::detail {

class TweenPool {
public:
    static TweenPool& Instance();
    constexpr TweenPool() = default;

    // A fresh slot of `kind`, alive, playing, auto-killed, with the default ease, queued for
    // stepping. Its handle generation is Hot(i).generation.
    uint32_t Allocate(TweenKind kind);

    TweenHot& Hot(uint32_t i) { return chunks_[i >> kChunkBits]->hot[i & kChunkMask]; }
    TweenCold& Cold(uint32_t i) { return chunks_[i >> kChunkBits]->cold[i & kChunkMask]; }
    // The slot if `index` still holds the live tween of `generation`, else nullptr.
    TweenHot* Live(uint32_t index, uint32_t generation);

    // A slot stepped by the manager, with its address so the per-frame walk skips a lookup.
    struct Entry {
        TweenHot* hot;
        uint32_t index;
    };
    // Slots stepped by the manager (top-level ones; dead and nested entries linger until Compact).
    std::vector<Entry>& Active() { return active_; }
    // Drops dead and nested entries from the active list and recycles the dead slots.
    void Compact();
    // Ends every tween without running any callback and recycles the slots (at the next Compact
    // when a step is under way, so no running callback loses its storage).
    void Clear();

    // Called by the kill path to keep the live count.
    void NoteKilled() {
        --alive_;
        stale_ = true;
    }
    // Called when a tween joins a sequence (its active entry becomes stale).
    void NoteNested() { stale_ = true; }
    size_t AliveCount() const { return alive_; }
    size_t Capacity() const { return size_; }

    Ease defaultEase = Ease::OutQuad;
    bool updating = false;

private:
    static constexpr uint32_t kChunkBits = 8;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr uint32_t kChunkMask = kChunkSize - 1;
    struct Chunk {
        TweenHot hot[kChunkSize];
        TweenCold cold[kChunkSize];
    };

    void Release(uint32_t i);

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<uint32_t> free_;
    std::vector<Entry> active_;
    uint32_t size_ = 0;
    size_t alive_ = 0;
    bool stale_ = false;  // the active list holds dead or nested entries
};

// One pool per process, constant-initialised: no start-up order to worry about, and no guard on
// the per-frame path.
inline constinit TweenPool gTweenPool;
inline TweenPool& TweenPool::Instance() {
    return gTweenPool;
}

}  // namespace engine::detail
