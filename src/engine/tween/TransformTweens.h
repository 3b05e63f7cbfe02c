#pragma once
// Tweens of a scene object's transform. Each targets the transform (TweenManager::Kill(&t) stops
// them) and is linked to its object: once the object is destroyed the tween is killed without
// completing, before it would touch the transform again.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

enum class RotateMode : uint8_t {
    Fast,           // the short way round (at most 180 degrees)
    FastBeyond360,  // through the whole angle asked for (360 is a full turn)
};

// Moves the world position to `to`.
Tween TweenMove(Transform& t, Vector3 to, float duration);
// Moves only the world x (or y) to `to`; the other axes stay free for other tweens.
Tween TweenMoveX(Transform& t, float to, float duration);
Tween TweenMoveY(Transform& t, float to, float duration);
// The same in the parent's space.
Tween TweenLocalMove(Transform& t, Vector3 to, float duration);
Tween TweenLocalMoveX(Transform& t, float to, float duration);
Tween TweenLocalMoveY(Transform& t, float to, float duration);
// Moves the world position by `by`, adding to whatever else moves it at the same time.
Tween TweenMoveBy(Transform& t, Vector3 by, float duration);

// Scales the local scale to `to` (or to `to` on all three axes).
Tween TweenScale(Transform& t, Vector3 to, float duration);
Tween TweenScale(Transform& t, float to, float duration);

// Turns the world z rotation to `to.z` degrees (this is a 2D transform: x and y are ignored).
Tween TweenRotate(Transform& t, Vector3 to, float duration, RotateMode mode = RotateMode::Fast);
// The same for the local z rotation.
Tween TweenLocalRotate(Transform& t, Vector3 to, float duration,
                       RotateMode mode = RotateMode::Fast);

// Shakes the local position (see Tweens::Shake) and returns it to where it was.
Tween TweenShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                         float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween TweenShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                         float randomness = 90, bool snapping = false, bool fadeOut = true);

}  // namespace engine
