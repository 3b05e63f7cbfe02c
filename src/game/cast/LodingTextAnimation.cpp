#include "game/cast/LodingTextAnimation.h"

#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

void LodingTextAnimation::OnEnable() {
    if (!tmp) tmp = GetComponent<UILabel>();
    if (!tmp) return;
    UILabel* label = tmp;
    label->SetColor({1, 1, 1, 1});
    Tweens::Fade([label] { return label->GetColor(); }, [label](Color c) { label->SetColor(c); },
                 0.3f, 0.85f)
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::InSine)
        .SetTarget(label)
        .SetLink(*label)
        .Play();
}

void LodingTextAnimation::OnDisable() {
    // Not completed: the alpha stays where it was; the next enable starts again from opaque white.
    if (tmp) TweenManager::Kill(tmp, false);
}
