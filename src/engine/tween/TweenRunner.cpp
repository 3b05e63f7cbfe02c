#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/tween/ShakePath.h"
#include "engine/tween/TweenPool.h"

namespace engine::detail {
namespace {

// Past this many loop wraps in one step (a huge delta on a tiny loop) the rest are skipped at once.
constexpr int kMaxWrapsPerStep = 1000;

TweenPool& Pool() {
    return TweenPool::Instance();
}
TweenHot& Hot(uint32_t i) {
    return Pool().Hot(i);
}
TweenCold& Cold(uint32_t i) {
    return Pool().Cold(i);
}

// A slot's identity before calling out: once a callback has killed, restarted or moved the
// tween, the code that called out must stop touching it.
struct Guard {
    uint32_t index, generation, ops;
    explicit Guard(uint32_t i) : index(i), generation(Hot(i).generation), ops(Hot(i).ops) {}
    bool Holds() const {
        const TweenHot& h = Hot(index);
        return h.generation == generation && h.ops == ops && (h.flags & kAlive);
    }
};

bool Backward(const TweenHot& h) {
    return h.loopType == LoopType::Yoyo && (h.completedLoops & 1);
}

bool LinkLost(uint32_t i, const TweenHot& h) {
    return (h.flags & kHasLink) && Cold(i).link.expired();
}

// Calls one of the tween's callbacks. The callable is moved out while it runs, so a callback
// that replaces itself does not destroy the code being executed.
void Invoke(uint32_t i, std::function<void()> TweenCold::*which) {
    TweenCold& c = Cold(i);
    if (!(c.*which)) return;
    uint32_t generation = Hot(i).generation;
    std::function<void()> fn = std::move(c.*which);
    c.*which = nullptr;
    fn();
    if (Hot(i).generation == generation && !(c.*which)) c.*which = std::move(fn);
}

// Runs a callback; false when the tween was disturbed by it.
bool Fire(uint32_t i, std::function<void()> TweenCold::*which) {
    Guard g(i);
    Invoke(i, which);
    return g.Holds();
}

// The callbacks run on the way through time; hot flags say whether they are set at all.
bool FireUpdate(uint32_t i) {
    return !(Hot(i).flags & kHasOnUpdate) || Fire(i, &TweenCold::onUpdate);
}
bool FireStepComplete(uint32_t i) {
    return !(Hot(i).flags & kHasOnStepComplete) || Fire(i, &TweenCold::onStepComplete);
}
bool FireComplete(uint32_t i) {
    return !(Hot(i).flags & kHasOnComplete) || Fire(i, &TweenCold::onComplete);
}

inline void WriteSnapped(TweenHot& h, const float* v) {
    TweenLanes lanes = {v[0], v[1], v[2], v[3]};
    if (h.flags & kSnapping)
        lanes = TweenLanes{std::round(v[0]), std::round(v[1]), std::round(v[2]), std::round(v[3])};
    h.setter(lanes);
}

// The value at (completed loops, elapsed) without the exact-end and link checks: the per-frame
// path, where the tween is known to be mid-loop and its object alive.
[[gnu::always_inline]] inline void WriteValue(TweenHot& h) {
    float t = h.elapsed * h.invDuration;
    if (h.loopType != LoopType::Restart) {
        if (Backward(h)) t = 1.0f - t;
    }
    // The default ease gets a direct branch, cheaper than the general table.
    float k = h.ease == Ease::OutQuad ? t * (2.0f - t) : EvaluateEase(h.ease, t);
    if (h.loopType == LoopType::Incremental) k += static_cast<float>(h.completedLoops);
    // All four lanes in one vector operation, whatever the value's size.
    TweenLanes start, change;
    std::memcpy(&start, h.start, sizeof start);
    std::memcpy(&change, h.change, sizeof change);
    TweenLanes v = start + change * k;
    if (h.flags & kSnapping) {
        float out[4] = {v[0], v[1], v[2], v[3]};
        return WriteSnapped(h, out);
    }
    h.setter.Call(v);
}

void RenderValue(uint32_t i, TweenHot& h) {
    if (LinkLost(i, h)) return;
    // Going forward the end is at the loop's end; going back (yoyo), at its start.
    bool atEnd = h.duration <= 0 || (Backward(h) ? h.elapsed <= 0 : h.elapsed >= h.duration);
    if (atEnd && h.loopType != LoopType::Incremental) {
        // The end exactly as asked, free of start + (end - start) rounding.
        return WriteSnapped(h, Cold(i).endValue);
    }
    if (h.duration <= 0) h.elapsed = 0;  // a zero-length tween seen from its start
    WriteValue(h);
}

void RenderShake(uint32_t i, TweenHot& h) {
    if (LinkLost(i, h)) return;
    float t = h.duration > 0 ? h.elapsed * h.invDuration : 1.0f;
    if (Backward(h)) t = 1.0f - t;
    Vector3 offset = ShakePath::At(Cold(i).shakePoints, EvaluateEase(h.ease, t));
    float v[4] = {h.start[0] + offset.x, h.start[1] + offset.y, h.start[2] + offset.z, 0};
    WriteSnapped(h, v);
}

// Captures the start values the first time the tween runs (after its delay).
bool Startup(uint32_t i) {
    TweenHot& h = Hot(i);
    TweenCold& c = Cold(i);
    h.flags |= kStarted;
    h.invDuration = h.duration > 0 ? 1.0f / h.duration : 0.0f;
    if (h.kind == TweenKind::Sequence) {
        h.position = 0;
        h.flags |= kFreshLoop;
        return true;
    }
    if (h.kind == TweenKind::Empty || LinkLost(i, h)) return true;
    Guard g(i);
    float current[4] = {0, 0, 0, 0};
    if (c.getter) c.getter(current);
    if (!g.Holds()) return false;
    if (h.kind == TweenKind::Shake) {
        for (int k = 0; k < 4; ++k) h.start[k] = current[k], h.change[k] = 0;
        ShakePath::Build(c.shakePoints, h.duration, c.shakeStrength, c.vibrato, c.randomness,
                         c.fadeOut);
        return true;
    }
    float* end = c.endValue;  // becomes the absolute end from here on
    for (int k = 0; k < 4; ++k)
        if (h.flags & kRelative) end[k] += current[k];
    if ((h.flags & kShortestAngle) && !(h.flags & kRelative))
        end[0] = current[0] + std::remainder(end[0] - current[0], 360.0f);
    for (int k = 0; k < 4; ++k) {
        h.start[k] = current[k];
        h.change[k] = end[k] - current[k];
    }
    return true;
}

bool Sweep(uint32_t i, float to, bool fire);
bool Seek(uint32_t i, float local, bool fire);

// Shows the tween's state (completed loops, elapsed) on its target; false if disturbed.
bool Render(uint32_t i, bool fire) {
    TweenHot& h = Hot(i);
    switch (h.kind) {
        case TweenKind::Value:
            RenderValue(i, h);
            return true;
        case TweenKind::Shake:
            RenderShake(i, h);
            return true;
        case TweenKind::Sequence:
            return Sweep(i, Backward(h) ? h.duration - h.elapsed : h.elapsed, fire);
        case TweenKind::Empty:
            return true;
    }
    return true;
}

// A sequence that starts a new restart loop puts its children back to their start, last first.
bool BeginLoop(uint32_t i) {
    TweenHot& h = Hot(i);
    if (h.kind != TweenKind::Sequence || h.loopType == LoopType::Yoyo) return true;
    if (!Sweep(i, 0, false)) return false;
    h.flags |= kFreshLoop;
    return true;
}

// One timeline entry during a sweep to position `to`; `crossed` tells if the sweep passed it.
bool Visit(const Guard& g, SequenceItem& item, bool crossed, float from, float to, bool fire) {
    if (item.child == kNoSlot) {
        if (!crossed || !fire || !item.callback) return true;
        item.callback();
        return g.Holds();
    }
    // A child's local time always follows the playhead, so the timeline entry alone tells
    // whether it moves; children before or past the playhead are not touched at all.
    float local = std::clamp(to - item.position, 0.0f, item.span);
    bool instant = item.span <= 0 && crossed;
    if (local == std::clamp(from - item.position, 0.0f, item.span) && !instant) return true;
    Seek(item.child, local, fire);
    return g.Holds();
}

// Moves a sequence's playhead to `to`, touching only the children whose local time changes, in
// timeline order (reverse order when moving back), and running the callbacks passed over.
bool Sweep(uint32_t i, float to, bool fire) {
    TweenHot& h = Hot(i);
    TweenCold& c = Cold(i);
    Guard g(i);
    float from = h.position;
    bool fresh = h.flags & kFreshLoop;
    h.flags &= ~kFreshLoop;
    h.position = to;
    size_t n = c.items.size();
    if (to > from || (to == from && fresh)) {
        for (size_t k = 0; k < n; ++k) {
            SequenceItem& item = c.items[k];
            bool crossed =
                (item.position > from || (fresh && item.position == from)) && item.position <= to;
            if (!Visit(g, item, crossed, from, to, fire)) return false;
        }
    } else if (to < from) {
        for (size_t k = n; k-- > 0;) {
            SequenceItem& item = c.items[k];
            bool crossed = item.position >= to && item.position < from;
            if (!Visit(g, item, crossed, from, to, fire)) return false;
        }
    }
    return true;
}

// Puts a nested tween at `local` seconds of its own timeline (delay and loops included).
bool Seek(uint32_t i, float local, bool fire) {
    TweenHot& k = Hot(i);
    k.local = local;
    if (!(k.flags & kAlive) || LinkLost(i, k)) return true;
    Guard g(i);
    if (local < k.delay) {
        if (!(k.flags & kStarted)) return true;
        k.completedLoops = 0;
        k.elapsed = 0;
        k.flags &= ~kComplete;
        return Render(i, false) && g.Holds();
    }
    if (!(k.flags & kStarted) && (!Startup(i) || !g.Holds())) return false;
    int loops = std::max(1, k.loops);  // endless loops inside a sequence play once
    float t = local - k.delay;
    int loop = loops - 1;
    float elapsed = 0;
    if (k.duration > 0 && loops == 1) {
        loop = 0;
        elapsed = std::min(t, k.duration);
    } else if (k.duration > 0) {
        loop = std::min(static_cast<int>(t / k.duration), loops - 1);
        elapsed = std::min(t - static_cast<float>(loop) * k.duration, k.duration);
    }
    while (k.completedLoops < loop) {
        k.elapsed = k.duration;
        if (!Render(i, fire) || !g.Holds()) return false;
        if (fire && !FireStepComplete(i)) return false;
        ++k.completedLoops;
        if (!BeginLoop(i) || !g.Holds()) return false;
    }
    while (k.completedLoops > loop) {
        k.elapsed = 0;
        if (!Render(i, false)) return false;
        --k.completedLoops;
        k.elapsed = k.duration;
        if (!Render(i, false)) return false;
    }
    k.elapsed = elapsed;
    if (!Render(i, fire) || !g.Holds()) return false;
    if (fire && !FireUpdate(i)) return false;
    if (t < k.duration * static_cast<float>(loops)) {
        k.flags &= ~kComplete;
        return true;
    }
    if (k.flags & kComplete) return true;
    k.flags |= kComplete;
    if (!fire) return true;
    return FireStepComplete(i) && FireComplete(i);
}

// The last loop has ended inside a step.
void Finish(uint32_t i) {
    TweenHot& h = Hot(i);
    h.flags |= kComplete;
    if (!FireUpdate(i) || !FireStepComplete(i) || !FireComplete(i)) return;
    if ((h.flags & kAutoKill) && (h.flags & kComplete)) TweenRunner::Kill(i, false);
}

// A frame's delta that reaches past the end of the current loop.
void SkipLoops(TweenHot& h, float& elapsed) {
    int remaining = h.loops < 0 ? INT_MAX : h.loops - 1 - h.completedLoops;
    double whole = h.duration > 0 ? std::floor(elapsed / h.duration) : remaining;
    int skip = static_cast<int>(std::min<double>(whole, remaining));
    h.completedLoops += skip;
    elapsed = std::max(0.0f, elapsed - static_cast<float>(skip) * h.duration);
}

void CrossBoundaries(uint32_t i, float elapsed) {
    TweenHot& h = Hot(i);
    for (int wraps = 0;; ++wraps) {
        if (elapsed < h.duration) {
            h.elapsed = elapsed;
            if (Render(i, true)) FireUpdate(i);
            return;
        }
        Guard g(i);
        h.elapsed = h.duration;
        bool last = h.loops >= 0 && h.completedLoops >= h.loops - 1;
        // A value passes a loop's end unseen unless it is the last or a callback looks; the
        // children of a sequence must always reach it.
        bool shown = last || (h.flags & kHasOnStepComplete) ||
                     (h.kind != TweenKind::Value && h.kind != TweenKind::Shake);
        if (shown && (!Render(i, true) || !g.Holds())) return;
        if (last) return Finish(i);
        if (!FireStepComplete(i)) return;
        elapsed -= h.duration;
        ++h.completedLoops;
        if (!BeginLoop(i) || !g.Holds()) return;
        if (h.duration <= 0 && h.loops < 0) {
            // An endless loop of no length turns once a frame.
            h.elapsed = 0;
            if (Render(i, true)) FireUpdate(i);
            return;
        }
        if (wraps >= kMaxWrapsPerStep) SkipLoops(h, elapsed);
    }
}

// Advances the top-level tween in slot `i` by `dt` seconds of its own time.
inline void Step(uint32_t i, TweenHot& h, float dt) {
    if (h.delayElapsed < h.delay) {
        h.delayElapsed += dt;
        if (h.delayElapsed < h.delay) return;
        dt = h.delayElapsed - h.delay;
        h.delayElapsed = h.delay;
        h.flags &= ~kRedelaying;
    }
    if (!(h.flags & kStarted)) {
        if (!Startup(i)) return;
    } else if (dt <= 0) {
        return;
    }
    float elapsed = h.elapsed + dt;
    if (elapsed >= h.duration) return CrossBoundaries(i, elapsed);
    h.elapsed = elapsed;
    if (h.kind == TweenKind::Value) {
        RenderValue(i, h);
    } else if (!Render(i, true)) {
        return;
    }
    if (h.flags & kHasOnUpdate) FireUpdate(i);
}

}  // namespace

void TweenRunner::StepAll(float scaled, float unscaled) {
    TweenPool& pool = Pool();
    std::vector<TweenPool::Entry>& active = pool.Active();
    constexpr uint32_t kMask = kAlive | kPlaying | kNested | kComplete;
    constexpr uint32_t kRunning = kAlive | kPlaying;
    constexpr uint32_t kFastMask =
        kMask | kStarted | kValue | kHasLink | kHasOnUpdate | kRedelaying;
    constexpr uint32_t kFastRunning = kRunning | kStarted | kValue;
    // Indexing, not iterators: callbacks may append to the list while it is walked (it never
    // shrinks before Compact); what they add waits for the next frame.
    size_t count = active.size();
    for (size_t k = 0; k < count; ++k) {
        TweenHot& h = *active[k].hot;
        if ((h.flags & kFastMask) == kFastRunning) {
            // A started value tween mid-loop with nothing else to do: the bulk of every frame.
            float dt = ((h.flags & kUnscaled) ? unscaled : scaled) * h.timeScale;
            float elapsed = h.elapsed + dt;
            if (elapsed < h.duration && dt > 0) {
                h.elapsed = elapsed;
                WriteValue(h);
                continue;
            }
        }
        if ((h.flags & kMask) != kRunning) continue;
        uint32_t i = active[k].index;
        if (LinkLost(i, h)) {
            Kill(i, false);
            continue;
        }
        Step(i, h, ((h.flags & kUnscaled) ? unscaled : scaled) * h.timeScale);
    }
}

void TweenRunner::Complete(uint32_t i, bool allowAutoKill) {
    TweenHot& h = Hot(i);
    if (!(h.flags & kAlive) || (h.flags & kComplete)) return;
    ++h.ops;
    Guard g(i);
    h.delayElapsed = h.delay;
    h.flags &= ~kRedelaying;
    if (!(h.flags & kStarted) && (!Startup(i) || !g.Holds())) return;
    h.completedLoops = h.loops < 0 ? h.completedLoops : std::max(0, h.loops - 1);
    h.elapsed = h.duration;
    if (!Render(i, true) || !g.Holds()) return;
    h.flags |= kComplete;
    if (!FireComplete(i)) return;
    if (allowAutoKill && (h.flags & kAutoKill) && (h.flags & kComplete)) Kill(i, false);
}

void TweenRunner::Kill(uint32_t i, bool complete) {
    TweenHot& h = Hot(i);
    if (!(h.flags & kAlive)) return;
    if (complete && !(h.flags & kComplete)) {
        uint32_t generation = h.generation;
        Complete(i, false);
        if (h.generation != generation || !(h.flags & kAlive)) return;
    }
    h.flags &= ~(kAlive | kPlaying);
    ++h.generation;
    ++h.ops;
    Pool().NoteKilled();
    TweenCold& c = Cold(i);
    for (size_t k = 0; k < c.items.size(); ++k)
        if (c.items[k].child != kNoSlot) Kill(c.items[k].child, false);
    std::function<void()> onKill = std::move(c.onKill);
    c.onKill = nullptr;
    auto listeners = std::move(c.doneListeners);
    c.doneListeners.clear();
    if (onKill) onKill();
    for (auto& listener : listeners) listener.second();
}

void TweenRunner::Restart(uint32_t i, bool includeDelay) {
    TweenHot& h = Hot(i);
    if (!(h.flags & kAlive)) return;
    ++h.ops;
    if (h.flags & kStarted) {
        h.completedLoops = 0;
        h.elapsed = 0;
        if (h.kind == TweenKind::Sequence) {
            Sweep(i, 0, false);
            h.flags |= kFreshLoop;
        } else {
            Render(i, false);
        }
    }
    if (!(h.flags & kAlive)) return;
    h.delayElapsed = includeDelay ? 0 : h.delay;
    h.flags = (h.flags & ~(kComplete | kRedelaying)) | kPlaying;
    if (h.delayElapsed < h.delay && (h.flags & kStarted)) h.flags |= kRedelaying;
}

void TweenRunner::Goto(uint32_t i, float time, bool andPlay) {
    TweenHot& h = Hot(i);
    if (!(h.flags & kAlive)) return;
    ++h.ops;
    Guard g(i);
    h.delayElapsed = h.delay;
    h.flags &= ~kRedelaying;
    if (!(h.flags & kStarted) && (!Startup(i) || !g.Holds())) return;
    double full = h.loops < 0 ? std::numeric_limits<double>::infinity()
                              : static_cast<double>(h.duration) * h.loops;
    time = std::max(time, 0.0f);
    h.flags = andPlay ? (h.flags | kPlaying) : (h.flags & ~kPlaying);
    if (time >= full) return Complete(i, true);
    int loop = h.duration > 0 ? static_cast<int>(time / h.duration) : 0;
    if (h.loops > 0) loop = std::min(loop, h.loops - 1);
    float elapsed = std::clamp(time - static_cast<float>(loop) * h.duration, 0.0f, h.duration);
    if (h.kind == TweenKind::Sequence && loop != h.completedLoops && !Sweep(i, 0, false)) return;
    h.completedLoops = loop;
    h.elapsed = elapsed;
    if (!Render(i, false) || !g.Holds()) return;
    h.flags &= ~kComplete;
    if (time == 0 && h.kind == TweenKind::Sequence) h.flags |= kFreshLoop;
}

}  // namespace engine::detail
