/*
 * Returns shifted vectors and leaves the caller's own unchanged, since arguments are taken by
 * value: OffsetX of (1, 2, 3) by 5 gives (6, 2, 3).
 */
#pragma once
// Copies of a 3-vector with one component (or all) offset.
#include "engine/core/Math.h"

class ExtVector3 {
public:
    static engine::Vector3 OffsetX(engine::Vector3 self, float x) {
        return {self.x + x, self.y, self.z};
    }
    static engine::Vector3 OffsetY(engine::Vector3 self, float y) {
        return {self.x, self.y + y, self.z};
    }
    static engine::Vector3 OffsetZ(engine::Vector3 self, float z) {
        return {self.x, self.y, self.z + z};
    }
    static engine::Vector3 Offset(engine::Vector3 self, engine::Vector3 v) { return self + v; }
};
