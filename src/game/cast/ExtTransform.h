#pragma once
// Sets one component of an object's world position, keeping the other two.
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
};
