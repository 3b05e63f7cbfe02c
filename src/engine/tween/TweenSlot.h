#pragma once
// Internal: the pooled record of one tween, split into the fields every frame touches (hot) and
// the ones read at start, on callbacks or by sequences (cold), so stepping thousands of tweens
// walks compact memory.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenSetter.h"

namespace engine::detail {

constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

enum TweenFlag : uint32_t {
    kAlive = 1 << 0,
    kPlaying = 1 << 1,   // not paused
    kStarted = 1 << 2,   // start values captured
    kComplete = 1 << 3,  // reached the end of its last loop
    kAutoKill = 1 << 4,
    kUnscaled = 1 << 5,  // counts unscaled time
    kRelative = 1 << 6,  // end value is an offset from the start value
    kNested = 1 << 7,    // owned and driven by a sequence
    kHasOnUpdate = 1 << 8,
    kHasLink = 1 << 9,         // ends when a linked object is destroyed
    kFreshLoop = 1 << 10,      // sequence: callbacks at the loop's start are still due
    kShortestAngle = 1 << 11,  // rotation: turn the short way round
    kSnapping = 1 << 12,       // round written values to whole numbers
    kFree = 1 << 13,           // in the free list
    kValue = 1 << 14,          // a plain value tween (TweenKind::Value), for the fast path
    kHasOnComplete = 1 << 15,
    kHasOnStepComplete = 1 << 16,
    kRedelaying = 1 << 17,  // started, and waiting out its delay again after a restart
};

enum class TweenKind : uint8_t { Value, Shake, Sequence, Empty };

// Two cache lines: the first holds everything a plain step reads besides the setter, the second
// the setter and the bookkeeping.
struct alignas(64) TweenHot {
    uint32_t flags = kFree;
    TweenKind kind = TweenKind::Empty;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    float elapsed = 0;      // inside the current loop
    float duration = 0;     // of one loop
    float invDuration = 0;  // 1 / duration (0 for none), set when the tween starts
    float timeScale = 1;
    int32_t completedLoops = 0;
    alignas(16) float start[4] = {0, 0, 0, 0};
    alignas(16) float change[4] = {0, 0, 0, 0};

    TweenSetter setter;
    uint32_t generation = 1;
    int32_t loops = 1;  // -1: endless
    uint32_t ops = 0;   // bumped by outside control (restart, goto, complete, kill)
    uint32_t parent = kNoSlot;
    float position = 0;  // sequence: the timeline position last rendered
    float local = 0;     // nested: the time in its own timeline that its parent last set
    float delay = 0, delayElapsed = 0;
};

// One entry of a sequence's timeline: a nested tween or a callback.
struct SequenceItem {
    uint32_t child = kNoSlot;  // kNoSlot for a callback
    float position = 0;
    float span = 0;  // the child's delay plus all its loops
    std::function<void()> callback;
};

struct TweenCold {
    std::function<void(float*)> getter;
    float endValue[4] = {0, 0, 0, 0};
    const void* target = nullptr;
    std::weak_ptr<void> link;
    std::function<void()> onComplete, onKill, onUpdate, onStepComplete;
    std::vector<std::pair<int, std::function<void()>>> doneListeners;
    int nextListenerId = 1;
    // Sequences: the timeline, kept in order of position.
    std::vector<SequenceItem> items;
    float lastAppendPosition = 0;
    // Shakes.
    Vector3 shakeStrength{};
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
    std::vector<Vector3> shakePoints;
};

}  // namespace engine::detail
