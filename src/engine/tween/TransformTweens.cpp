/*
 * Makes tweens that read and write a transform through a getter and a setter handed to Tweens::To
 * or Tweens::Shake. The setters hold the transform by reference and cannot tell whether it still
 * exists, so each tween passes through Bind, which links it to the owning object. Single-axis
 * moves share AxisMove, and rotations share Rotate, which chooses the way round before binding.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// The target is the transform, not its owner, so TweenManager::Kill has to be given the
// transform's address. The link is what keeps the captured reference from being used once the
// owner is destroyed.
Tween Bind(Tween tween, Transform& t) {
    return tween.SetTarget(&t).SetLink(t.Owner());
}

// Moves one axis of a position (world or local), leaving the other two as they are each step.
Tween AxisMove(Transform& t, Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3),
               float Vector3::*axis, float to, float duration) {
    return Bind(Tweens::To([&t, get, axis] { return (t.*get)().*axis; },
                           [&t, get, set, axis](float v) {
                               // The position is read again on each step, so an x tween and a y
                               // tween can run together; a copy saved at the start would undo the
                               // other's progress.
                               Vector3 p = (t.*get)();
                               p.*axis = v;
                               (t.*set)(p);
                           },
                           to, duration),
                t);
}

Tween Rotate(Tween tween, Transform& t, RotateMode mode) {
    // Fast only sets a flag on the tween's slot; the end angle stays as given. From 350 to 10
    // degrees it turns 20 forward instead of 340 back.
    if (mode == RotateMode::Fast)
        if (detail::TweenHot* h = TweenAccess::Live(tween)) h->flags |= detail::kShortestAngle;
    return Bind(tween, t);
}
}  // namespace

Tween TweenMove(Transform& t, Vector3 to, float duration) {
    return Bind(Tweens::To([&t] { return t.Position(); }, [&t](Vector3 p) { t.SetPosition(p); }, to,
                           duration),
                t);
}

Tween TweenMoveX(Transform& t, float to, float duration) {
    return AxisMove(t, &Transform::Position, &Transform::SetPosition, &Vector3::x, to, duration);
}

Tween TweenMoveY(Transform& t, float to, float duration) {
    return AxisMove(t, &Transform::Position, &Transform::SetPosition, &Vector3::y, to, duration);
}

Tween TweenLocalMove(Transform& t, Vector3 to, float duration) {
    return Bind(Tweens::To([&t] { return t.LocalPosition(); },
                           [&t](Vector3 p) { t.SetLocalPosition(p); }, to, duration),
                t);
}

Tween TweenLocalMoveX(Transform& t, float to, float duration) {
    return AxisMove(t, &Transform::LocalPosition, &Transform::SetLocalPosition, &Vector3::x, to,
                    duration);
}

Tween TweenLocalMoveY(Transform& t, float to, float duration) {
    return AxisMove(t, &Transform::LocalPosition, &Transform::SetLocalPosition, &Vector3::y, to,
                    duration);
}

Tween TweenMoveBy(Transform& t, Vector3 by, float duration) {
    // Tweens an offset from zero and applies only each step's change, so several such moves
    // (and other writers) add up instead of overwriting each other.
    return Bind(Tweens::To([] { return Vector3{}; },
                           [&t, applied = Vector3{}](Vector3 offset) mutable {
                               // With offsets of 3 and then 7, the second step adds only 4. An
                               // offset smaller than the last one, as after a rewind, moves the
                               // transform back by the difference.
                               t.SetPosition(t.Position() + (offset - applied));
                               applied = offset;
                           },
                           by, duration),
                t);
}

Tween TweenScale(Transform& t, Vector3 to, float duration) {
    return Bind(Tweens::To([&t] { return t.LocalScale(); }, [&t](Vector3 s) { t.SetLocalScale(s); },
                           to, duration),
                t);
}

// Scales z as well as x and y, so a z scale that differs from the target value changes too.
Tween TweenScale(Transform& t, float to, float duration) {
    return TweenScale(t, Vector3{to, to, to}, duration);
}

Tween TweenRotate(Transform& t, Vector3 to, float duration, RotateMode mode) {
    return Rotate(Tweens::To([&t] { return t.RotationZ(); }, [&t](float z) { t.SetRotationZ(z); },
                             to.z, duration),
                  t, mode);
}

Tween TweenLocalRotate(Transform& t, Vector3 to, float duration, RotateMode mode) {
    return Rotate(Tweens::To([&t] { return t.LocalRotationZ(); },
                             [&t](float z) { t.SetLocalRotationZ(z); }, to.z, duration),
                  t, mode);
}

// Works in local space, so a parent that moves during the shake still carries the object along.
Tween TweenShakePosition(Transform& t, float duration, Vector3 strength, int vibrato,
                         float randomness, bool snapping, bool fadeOut) {
    return Bind(Tweens::Shake([&t] { return t.LocalPosition(); },
                              [&t](Vector3 p) { t.SetLocalPosition(p); }, duration, strength,
                              vibrato, randomness, snapping, fadeOut),
                t);
}

Tween TweenShakePosition(Transform& t, float duration, float strength, int vibrato,
                         float randomness, bool snapping, bool fadeOut) {
    return TweenShakePosition(t, duration, Vector3{strength, strength, strength}, vibrato,
                              randomness, snapping, fadeOut);
}

}  // namespace engine
