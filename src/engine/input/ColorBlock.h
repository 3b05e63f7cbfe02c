#pragma once
// The tints a button gives its target graphic in each state, times a multiplier, reached over a
// fade duration in unscaled seconds (0: at once).
#include "engine/core/Math.h"

namespace engine {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1;
    float fadeDuration = 0;
};

}  // namespace engine
