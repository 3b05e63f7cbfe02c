#pragma once
// Fades of a UI graphic's alpha (labels and images alike), killed with the graphic.
#include "engine/render/Graphic.h"
#include "engine/tween/Tween.h"

class UiFade {
public:
    // Tweens the alpha of `graphic` to `alpha` in `duration` seconds with `ease`.
    static engine::Tween To(engine::Graphic* graphic, float alpha, float duration,
                            engine::Ease ease);
    // The same with the tween engine's default ease.
    static engine::Tween To(engine::Graphic* graphic, float alpha, float duration);
    // Sets the alpha at once, keeping red, green and blue.
    static void Set(engine::Graphic* graphic, float alpha);
};
