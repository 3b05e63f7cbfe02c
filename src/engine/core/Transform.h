#pragma once
// Position, z rotation (degrees) and scale of a scene object, local to its parent.
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    // World position: the parents' transforms applied to the local position.
    Vector3 Position() const;
    void SetPosition(Vector3 world);

    float LocalRotationZ() const { return localRotationZ_; }
    void SetLocalRotationZ(float degrees) { localRotationZ_ = degrees; }
    // World z rotation in degrees: the sum of the chain, each rotation turned the other way under
    // a mirrored parent (scale x and y of opposite signs).
    float RotationZ() const;
    void SetRotationZ(float degrees);

    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    // World scale, the product of the chain's scales (ignores rotation skew).
    Vector3 LossyScale() const;

    // Maps a point from this object's local space to world space.
    Vector3 TransformPoint(Vector3 local) const;
    // Maps a world point into this object's local space.
    Vector3 InverseTransformPoint(Vector3 world) const;

    SceneObject& Owner() const { return owner_; }

private:
    SceneObject& owner_;
    Vector3 localPosition_{};
    float localRotationZ_ = 0;
    Vector3 localScale_ = Vector3::One();
};

}  // namespace engine
