/*
 * Builds alpha tweens that read and write a graphic's colour, starting from its current alpha. Set
 * changes the alpha without a tween, so calling it before To fixes where a fade starts.
 */
#include "game/stage/UiFade.h"

#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

Tween UiFade::To(Graphic* graphic, float alpha, float duration, Ease ease) {
    return To(graphic, alpha, duration).SetEase(ease);
}

Tween UiFade::To(Graphic* graphic, float alpha, float duration) {
    return Tweens::Fade([graphic] { return graphic->GetColor(); },
                        [graphic](Color c) { graphic->SetColor(c); }, alpha, duration)
        .SetTarget(graphic)
        .SetLink(*graphic);
}

void UiFade::Set(Graphic* graphic, float alpha) {
    graphic->SetColor(graphic->GetColor().WithAlpha(alpha));
}
