#pragma once
// Fades and recolours a whole vector clip by tweening its tint; each step is applied to the clip
// at once, so it redraws with it. The tweens end with the clip's object.
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class ClipPlayer;
}

class SwfUtil {
public:
    // Sets the tint's alpha to `start_alpha` at once (red, green and blue kept), then tweens it to
    // `end_alpha` over `duration` seconds.
    static engine::Tween fade(engine::ClipPlayer& clip, float start_alpha, float end_alpha,
                              float duration, std::function<void()> complete = {});
    // Tweens the tint from its current value to `end_color` over `duration` seconds (default ease)
    // and calls `complete`, if given, when it ends.
    static engine::Tween changeColor(engine::ClipPlayer& clip, engine::Color end_color,
                                     float duration, std::function<void()> complete = {});
};
