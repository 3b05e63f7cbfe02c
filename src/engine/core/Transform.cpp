/*
 * Moves points, positions, rotations and scales between an object's local space and the world by
 * recursing up the owners' parents. No world value is cached, so a change to a parent shows in the
 * next read. The world setters store local values solved against the parent as it stands at the
 * call, so a later parent move carries the object along.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace engine {
namespace {
const Transform* ParentOf(const Transform& t) {
    SceneObject* p = t.Owner().Parent();
    return p ? &p->transform : nullptr;
}

// A parent mirrored on one axis (scale x and y of opposite signs) turns its children's rotations
// the other way, as a mirror does: drawn mirror-then-rotate, the child's corners stay put.
bool Mirrors(const Transform& t) {
    // The scale is that of the whole chain, so two mirrored levels cancel out.
    Vector3 s = t.LossyScale();
    return (s.x < 0) != (s.y < 0);
}

// Positive degrees turn x towards y: (1, 0) by 90 becomes (0, 1). z passes through.
Vector3 Rotate(Vector3 v, float degrees) {
    float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move: with scale 2, rotation 90 and position (5, 0), the point (1,
    // 0) goes to (2, 0), (0, 2), then (5, 2).
    Vector3 p = Rotate(local.Scale(localScale_), localRotationZ_) + localPosition_;
    const Transform* parent = ParentOf(*this);
    return parent ? parent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* parent = ParentOf(*this);
    // Undoes the outermost parent first, then this object's own steps in reverse order.
    Vector3 p = parent ? parent->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition_, -localRotationZ_);
    // A zero scale has no inverse; that axis maps to 0 instead of dividing by zero.
    auto inv = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
    return {p.x * inv(localScale_.x), p.y * inv(localScale_.y), p.z * inv(localScale_.z)};
}

Vector3 Transform::Position() const {
    const Transform* parent = ParentOf(*this);
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* parent = ParentOf(*this);
    localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

float Transform::RotationZ() const {
    const Transform* parent = ParentOf(*this);
    if (!parent) return localRotationZ_;
    return parent->RotationZ() + (Mirrors(*parent) ? -localRotationZ_ : localRotationZ_);
}

void Transform::SetRotationZ(float degrees) {
    const Transform* parent = ParentOf(*this);
    if (!parent) {
        localRotationZ_ = degrees;
        return;
    }
    // Under a mirrored parent at 30, asking for 50 stores -20, which RotationZ reads back as 30 +
    // 20.
    float relative = degrees - parent->RotationZ();
    localRotationZ_ = Mirrors(*parent) ? -relative : relative;
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = ParentOf(*this);
    return parent ? parent->LossyScale().Scale(localScale_) : localScale_;
}

}  // namespace engine
