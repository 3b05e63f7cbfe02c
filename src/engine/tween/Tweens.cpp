/*
 * Builds tweens by claiming a slot in the shared pool, filling its hot and cold halves, and
 * returning a handle made from the slot index. Durations are clamped so that a negative one
 * becomes 0. Value tweens get their setter afterwards from the typed caller, while a shake gets
 * both accessors here.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace engine {
namespace {
detail::TweenPool& Pool() {
    return detail::TweenPool::Instance();
}
}  // namespace

// `endValue` must point at four readable floats, even for smaller types; Make zero-fills the rest,
// so Vector2 {3, 4} arrives as {3, 4, 0, 0}.
uint32_t Tweens::NewValueTween(const float* endValue, float duration,
                               std::function<void(float*)> getter) {
    uint32_t i = Pool().Allocate(detail::TweenKind::Value);
    Pool().Hot(i).duration = std::max(duration, 0.0f);
    detail::TweenCold& c = Pool().Cold(i);
    std::copy(endValue, endValue + 4, c.endValue);
    c.getter = std::move(getter);
    return i;
}

Tween Tweens::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
    uint32_t i = Pool().Allocate(detail::TweenKind::Shake);
    detail::TweenHot& h = Pool().Hot(i);
    h.duration = std::max(duration, 0.0f);
    if (snapping) h.flags |= detail::kSnapping;
    h.setter.Emplace<Vector3>(std::move(setter));
    detail::TweenCold& c = Pool().Cold(i);
    c.getter = [g = std::move(getter)](float* out) { detail::TweenValue<Vector3>::Pack(g(), out); };
    c.shakeStrength = strength;
    c.vibrato = std::max(vibrato, 1);
    c.randomness = randomness;
    c.fadeOut = fadeOut;
    return TweenAccess::Handle(i);
}

Sequence Tweens::Sequence() {
    uint32_t i = Pool().Allocate(detail::TweenKind::Sequence);
    return engine::Sequence(TweenAccess::Handle(i));
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale) {
    uint32_t i = Pool().Allocate(detail::TweenKind::Empty);
    detail::TweenHot& h = Pool().Hot(i);
    h.duration = std::max(seconds, 0.0f);
    if (ignoreTimeScale) h.flags |= detail::kUnscaled;
    // Tested before the move below, after which `callback` no longer tells whether one was given.
    if (callback) h.flags |= detail::kHasOnComplete;
    Pool().Cold(i).onComplete = std::move(callback);
    return TweenAccess::Handle(i);
}

}  // namespace engine
