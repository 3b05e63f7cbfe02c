#pragma once
// Factories of tweens. A new tween plays at once (from the next TweenManager::Update), with the
// default ease, one loop and auto-kill on; it reads its start value through the getter when it
// first runs (after its delay), and writes every step through the setter.
#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAccess.h"

namespace engine {

class Tweens {
public:
    // Tweens a float, Vector2, Vector3 or Color from getter() to `endValue` in `duration` seconds.
    template <class Getter, class Setter>
    static Tween To(Getter getter, Setter setter, float endValue, float duration) {
        return Make<float>(std::move(getter), std::move(setter), endValue, duration);
    }
    template <class Getter, class Setter>
    static Tween To(Getter getter, Setter setter, Vector2 endValue, float duration) {
        return Make<Vector2>(std::move(getter), std::move(setter), endValue, duration);
    }
    template <class Getter, class Setter>
    static Tween To(Getter getter, Setter setter, Vector3 endValue, float duration) {
        return Make<Vector3>(std::move(getter), std::move(setter), endValue, duration);
    }
    template <class Getter, class Setter>
    static Tween To(Getter getter, Setter setter, Color endValue, float duration) {
        return Make<Color>(std::move(getter), std::move(setter), endValue, duration);
    }

    // Tweens only the alpha of a colour to `endAlpha`; red, green and blue are re-read every step,
    // so a colour tween running beside it keeps its say over them.
    template <class Getter, class Setter>
    static Tween Fade(Getter getter, Setter setter, float endAlpha, float duration) {
        return To([getter]() { return static_cast<Color>(getter()).a; },
                  [getter, setter](float alpha) mutable {
                      Color c = getter();
                      c.a = alpha;
                      setter(c);
                  },
                  endAlpha, duration);
    }

    // Shakes a position around where it is when the shake starts, ending back there: about
    // `vibrato` turns a second, each offset within `strength` on x and y, its direction turned
    // from the opposite of the last by at most `randomness` degrees (0 to 180); the offsets shrink
    // to nothing when `fadeOut`; `snapping` rounds the written positions.
    static Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                       bool snapping = false, bool fadeOut = true);

    // An empty sequence to fill with Append, Join, AppendInterval...
    static engine::Sequence Sequence();

    // Calls `callback` after `seconds`, in unscaled time unless `ignoreTimeScale` is false.
    static Tween DelayedCall(float seconds, std::function<void()> callback,
                             bool ignoreTimeScale = true);

private:
    // The part of a value tween that does not depend on the types: slot, duration, end value.
    static uint32_t NewValueTween(const float* endValue, float duration,
                                  std::function<void(float*)> getter);

    template <class T, class Getter, class Setter>
    static Tween Make(Getter getter, Setter setter, T endValue, float duration) {
        float end[4] = {0, 0, 0, 0};
        detail::TweenValue<T>::Pack(endValue, end);
        uint32_t i = NewValueTween(end, duration, [g = std::move(getter)](float* out) mutable {
            detail::TweenValue<T>::Pack(static_cast<T>(g()), out);
        });
        detail::TweenPool::Instance().Hot(i).setter.template Emplace<T>(std::move(setter));
        return TweenAccess::Handle(i);
    }
};

}  // namespace engine
