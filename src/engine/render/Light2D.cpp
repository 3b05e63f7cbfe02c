/*
 * Turns a light's settings and its object's transform into the plain geometry that
 * LightShape::Attenuation evaluates for each point.
 */
#include "engine/render/Light2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

LightShape Light2D::Shape() const {
    LightShape s;
    Vector3 p = GetTransform().Position();
    // Only the x scale sizes the radii, so an uneven scale still gives a circle.
    float scale = std::abs(GetTransform().LossyScale().x);
    s.x = p.x;
    s.y = p.y;
    s.radius = std::max(radius_ * scale, 1e-4f);
    // Stays below the radius because Attenuation divides by their difference: radius 3 and inner 5
    // at scale 1 give 2.997.
    s.innerRadius = std::min(innerRadius_ * scale, s.radius * 0.999f);
    float r = GetTransform().RotationZ() * kDegToRad;
    s.dirX = -std::sin(r);  // up (0, 1) turned counter-clockwise by r
    s.dirY = std::cos(r);
    if (type_ == LightType::Spot && outerAngle_ < 360) {
        float outer = std::clamp(outerAngle_, 0.0f, 360.0f);
        float inner = std::clamp(innerAngle_, 0.0f, outer);
        s.cosOuter = std::cos(outer * 0.5f * kDegToRad);
        s.cosInner = std::cos(inner * 0.5f * kDegToRad);
        // Equal angles would make the cone fade divide by zero.
        if (s.cosInner - s.cosOuter < 1e-5f) s.cosInner = s.cosOuter + 1e-5f;
    }
    return s;
}

}  // namespace engine
