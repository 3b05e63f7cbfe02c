#pragma once
// Sets one component of an object's world position, keeping the other two; moves an object along
// its own axes.
#include <cmath>

#include "engine/core/Transform.h"

class ExtTransform {
public:
    static void SetX(engine::Transform& self, float value) {
        auto p = self.Position();
        self.SetPosition({value, p.y, p.z});
    }
    static void SetY(engine::Transform& self, float value) {
        auto p = self.Position();
        self.SetPosition({p.x, value, p.z});
    }
    static void SetZ(engine::Transform& self, float value) {
        auto p = self.Position();
        self.SetPosition({p.x, p.y, value});
    }
    // Moves the object by `offset` given along its own x and y axes (turned by its world z
    // rotation, not scaled), in world units.
    static void TranslateSelf(engine::Transform& self, engine::Vector3 offset) {
        float radians = self.RotationZ() * engine::kDegToRad;
        float c = std::cos(radians), s = std::sin(radians);
        self.SetPosition(self.Position() + engine::Vector3{offset.x * c - offset.y * s,
                                                           offset.x * s + offset.y * c, offset.z});
    }
};
