/*
 * Scrolls by frame time and wraps by a fixed step, so any overshoot is kept: 9.65 becomes -9.55.
 */
#include "game/cast/BallMover.h"

#include "engine/core/Time.h"
#include "game/cast/ExtTransform.h"

void BallMover::Update() {
    engine::Transform& t = GetTransform();
    ExtTransform::TranslateSelf(t, {kSpeed * engine::Time::DeltaTime(), 0, 0});
    if (t.Position().x >= kRightEdge) ExtTransform::TranslateSelf(t, {-kWrap, 0, 0});
}
