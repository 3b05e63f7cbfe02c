/*
 * Turns calls on a tween handle into changes to the pooled slot behind it. The slot is looked up
 * by index and generation first, so a handle to a killed tween ends in a no-op or an inactive
 * answer. Setters and queries accept any live tween, while the playback controls go through
 * Steerable, which also refuses tweens nested in a sequence. Timing values and flags sit in the
 * slot's hot part; callbacks, target, link and listeners sit in its cold part.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/tween/TweenAccess.h"
#include "engine/tween/TweenRunner.h"

namespace engine {
namespace {
using detail::TweenHot;

// The slot of a live tween that its handle may steer (not one driven by a sequence).
TweenHot* Steerable(const Tween& t) {
    TweenHot* h = TweenAccess::Live(t);
    // A nested tween gets its time from its sequence, so steering it directly would put it out of
    // step with the timeline.
    return h && !(h->flags & detail::kNested) ? h : nullptr;
}

void SetFlag(TweenHot& h, uint32_t flag, bool on) {
    h.flags = static_cast<uint32_t>(on ? (h.flags | flag) : (h.flags & ~flag));
}
}  // namespace

Tween Tween::SetEase(Ease ease) const {
    if (TweenHot* h = TweenAccess::Live(*this)) h->ease = ease;
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    if (TweenHot* h = TweenAccess::Live(*this)) {
        // Every negative count becomes -1, the endless marker, and a count of 0 becomes 1.
        h->loops = count < 0 ? -1 : std::max(count, 1);
        h->loopType = type;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (TweenHot* h = TweenAccess::Live(*this)) h->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween Tween::SetIgnoreTimeScale(bool ignoreTimeScale) const {
    if (TweenHot* h = TweenAccess::Live(*this)) SetFlag(*h, detail::kUnscaled, ignoreTimeScale);
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) const {
    if (TweenHot* h = TweenAccess::Live(*this)) SetFlag(*h, detail::kAutoKill, autoKill);
    return *this;
}

Tween Tween::SetTarget(const void* target) const {
    if (TweenAccess::Live(*this)) TweenAccess::Cold(*this).target = target;
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    if (TweenHot* h = TweenAccess::Live(*this)) SetFlag(*h, detail::kRelative, relative);
    return *this;
}

Tween Tween::SetTimeScale(float scale) const {
    // A negative scale becomes 0, which holds the tween rather than playing it backward.
    if (TweenHot* h = TweenAccess::Live(*this)) h->timeScale = std::max(scale, 0.0f);
    return *this;
}

Tween Tween::SetLink(const Object& owner) const {
    if (TweenHot* h = TweenAccess::Live(*this)) {
        TweenAccess::Cold(*this).link = owner.LifeToken();
        SetFlag(*h, detail::kHasLink, true);
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (TweenHot* h = TweenAccess::Live(*this)) {
        // The flag is set before the move, because a moved-from std::function has an unspecified
        // state. An empty callback clears the flag. OnUpdate and OnStepComplete keep the same
        // order.
        SetFlag(*h, detail::kHasOnComplete, static_cast<bool>(callback));
        TweenAccess::Cold(*this).onComplete = std::move(callback);
    }
    return *this;
}

Tween Tween::OnKill(std::function<void()> callback) const {
    if (TweenAccess::Live(*this)) TweenAccess::Cold(*this).onKill = std::move(callback);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    if (TweenHot* h = TweenAccess::Live(*this)) {
        SetFlag(*h, detail::kHasOnUpdate, static_cast<bool>(callback));
        TweenAccess::Cold(*this).onUpdate = std::move(callback);
    }
    return *this;
}

Tween Tween::OnStepComplete(std::function<void()> callback) const {
    if (TweenHot* h = TweenAccess::Live(*this)) {
        SetFlag(*h, detail::kHasOnStepComplete, static_cast<bool>(callback));
        TweenAccess::Cold(*this).onStepComplete = std::move(callback);
    }
    return *this;
}

int Tween::AddDoneListener(std::function<void()> listener) const {
    // An empty listener is refused here, since an empty std::function must not be called later.
    if (!TweenAccess::Live(*this) || !listener) return 0;
    detail::TweenCold& c = TweenAccess::Cold(*this);
    int id = c.nextListenerId++;
    c.doneListeners.emplace_back(id, std::move(listener));
    return id;
}

void Tween::RemoveDoneListener(int id) const {
    if (!TweenAccess::Live(*this)) return;
    auto& listeners = TweenAccess::Cold(*this).doneListeners;
    std::erase_if(listeners, [id](const auto& l) { return l.first == id; });
}

bool Tween::IsActive() const {
    return TweenAccess::Live(*this) != nullptr;
}

bool Tween::IsPlaying() const {
    TweenHot* h = TweenAccess::Live(*this);
    // Completion is tested apart from kPlaying, so a finished tween kept by SetAutoKill(false)
    // does not count as playing even if that flag is still set.
    return h && (h->flags & detail::kPlaying) && !(h->flags & detail::kComplete);
}

bool Tween::IsComplete() const {
    TweenHot* h = TweenAccess::Live(*this);
    return h && (h->flags & detail::kComplete);
}

float Tween::Elapsed(bool includeLoops) const {
    TweenHot* h = TweenAccess::Live(*this);
    if (!h) return 0;
    // Two finished loops of 3 seconds and 1 second into the third give 7.
    return includeLoops ? static_cast<float>(h->completedLoops) * h->duration + h->elapsed
                        : h->elapsed;
}

float Tween::Duration(bool includeLoops) const {
    TweenHot* h = TweenAccess::Live(*this);
    if (!h) return 0;
    if (!includeLoops) return h->duration;
    // Tested before multiplying, since a loops value of -1 would give a negative length.
    return h->loops < 0 ? std::numeric_limits<float>::infinity()
                        : h->duration * static_cast<float>(h->loops);
}

void Tween::Play() const {
    if (TweenHot* h = Steerable(*this)) SetFlag(*h, detail::kPlaying, true);
}

void Tween::Pause() const {
    if (TweenHot* h = Steerable(*this)) SetFlag(*h, detail::kPlaying, false);
}

void Tween::Restart(bool includeDelay) const {
    // TweenRunner gets a bare slot index with no generation, so the check must come first; a stale
    // handle could otherwise act on a newer tween in the same slot. The same holds for Complete,
    // Kill and Goto.
    if (Steerable(*this)) detail::TweenRunner::Restart(index_, includeDelay);
}

void Tween::Complete() const {
    if (Steerable(*this)) detail::TweenRunner::Complete(index_, true);
}

void Tween::Kill(bool complete) const {
    if (Steerable(*this)) detail::TweenRunner::Kill(index_, complete);
}

void Tween::Goto(float seconds, bool andPlay) const {
    if (Steerable(*this)) detail::TweenRunner::Goto(index_, seconds, andPlay);
}

}  // namespace engine
