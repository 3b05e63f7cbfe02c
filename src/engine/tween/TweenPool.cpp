/*
 * Hands out slots by index and takes them back. Allocate reuses a freed index or grows by one, and
 * lists the slot for stepping. A kill only clears kAlive and marks the list stale; the slot
 * becomes reusable when Compact passes it to Release. Generations rise along the way, so Live
 * rejects an index paired with an old one.
 */
#include "engine/tween/TweenPool.h"

namespace engine::detail {

uint32_t TweenPool::Allocate(TweenKind kind) {
    uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        // Runs when size_ is a multiple of 256: index 256 becomes slot 0 of chunk 1.
        if ((size_ & kChunkMask) == 0) chunks_.push_back(std::make_unique<Chunk>());
        i = size_++;
    }
    TweenHot& h = Hot(i);
    h.flags = kAlive | kPlaying | kAutoKill | (kind == TweenKind::Value ? kValue : 0u);
    h.kind = kind;
    h.ease = defaultEase;
    h.loopType = LoopType::Restart;
    h.loops = 1;
    h.completedLoops = 0;
    h.delay = h.delayElapsed = h.duration = h.invDuration = h.elapsed = 0;
    h.timeScale = 1;
    h.position = h.local = 0;
    h.parent = kNoSlot;
    for (int c = 0; c < 4; ++c) h.start[c] = h.change[c] = 0;
    active_.push_back({&h, i});
    ++alive_;
    return i;
}

TweenHot* TweenPool::Live(uint32_t index, uint32_t generation) {
    if (index >= size_) return nullptr;
    TweenHot& h = Hot(index);
    return h.generation == generation && (h.flags & kAlive) ? &h : nullptr;
}

void TweenPool::Release(uint32_t i) {
    TweenHot& h = Hot(i);
    // A child can be reached twice, through its sequence and by its own index, and must enter the
    // free list once.
    if (h.flags & kFree) return;
    if (h.flags & kAlive) --alive_;  // released without a kill (Clear)
    h.flags = kFree;
    ++h.generation;
    h.setter.Reset();
    TweenCold& c = Cold(i);
    // Compact drops nested entries from the active list, so children are recycled through their
    // sequence.
    for (const SequenceItem& item : c.items)
        if (item.child != kNoSlot) Release(item.child);
    // clear() rather than fresh objects: the vectors keep their capacity for the next tween.
    c.items.clear();
    c.getter = nullptr;
    c.target = nullptr;
    c.link.reset();
    c.onComplete = c.onKill = c.onUpdate = c.onStepComplete = nullptr;
    c.doneListeners.clear();
    c.nextListenerId = 1;
    c.lastAppendPosition = 0;
    c.shakePoints.clear();
    free_.push_back(i);
}

void TweenPool::Compact() {
    if (!stale_) return;
    stale_ = false;
    size_t kept = 0;
    for (const Entry& entry : active_) {
        uint32_t i = entry.index;
        TweenHot& h = *entry.hot;
        if (h.flags & kFree) continue;
        if (!(h.flags & kAlive)) {
            Release(i);
            continue;
        }
        if (h.flags & kNested) continue;
        active_[kept++] = entry;
    }
    active_.resize(kept);
}

void TweenPool::Clear() {
    if (updating) {
        // Raising ops and generation makes a Guard held by the running step fail, so it stops
        // touching the slot.
        for (uint32_t i = 0; i < size_; ++i) {
            TweenHot& h = Hot(i);
            if (!(h.flags & kAlive)) continue;
            h.flags &= ~(kAlive | kPlaying);
            ++h.generation;
            ++h.ops;
        }
        alive_ = 0;
        stale_ = true;
        return;
    }
    for (uint32_t i = 0; i < size_; ++i) Release(i);
    active_.clear();
    alive_ = 0;
    stale_ = false;
}

}  // namespace engine::detail
