/*
 * Starts an endlessly looping tween and keeps its handle, because a tween with -1 loops never
 * completes and has to be killed.
 */
#include "game/cast/EndlessRotation.h"

#include "engine/tween/TransformTweens.h"

void EndlessRotation::Start() {
    tween = engine::TweenRotate(GetTransform(), {0, 0, degree}, duration,
                                engine::RotateMode::FastBeyond360)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Restart);
}

void EndlessRotation::OnDestroy() {
    tween.Kill();
}
