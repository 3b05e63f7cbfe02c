#pragma once
// A 2D light. Global lights set the base light of the whole world (colour x intensity, summed);
// point and spot lights add colour x intensity x attenuation where they shine. Attenuation falls
// from 1 inside the inner radius to 0 at the radius (squared, so the edge is soft); a spot light
// also fades from its inner to its outer cone angle around its direction, which is the object's
// up (+y) turned by its z rotation. A point light is a spot light with a 360 degree cone.
// UI is never lit.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderKind.h"

namespace engine {

enum class LightType { Global, Point, Spot };

// The geometry of one light, ready to evaluate many times (the backend fills light maps with it).
struct LightShape {
    float x = 0, y = 0;  // world position
    float radius = 1, innerRadius = 0;
    float dirX = 0, dirY = 1;            // unit direction of a spot
    float cosInner = -1, cosOuter = -1;  // cosines of the half cone angles (-1: no cone)

    // Light reaching world point (px, py), 0..1.
    float Attenuation(float px, float py) const {
        float dx = px - x, dy = py - y;
        float d2 = dx * dx + dy * dy;
        if (d2 >= radius * radius) return 0;
        float d = std::sqrt(d2);
        float radial = 1;
        if (d > innerRadius) {
            float t = 1 - (d - innerRadius) / (radius - innerRadius);
            radial = t * t;
        }
        if (cosOuter <= -1 || d <= 1e-6f) return radial;
        float c = (dx * dirX + dy * dirY) / d;
        if (c <= cosOuter) return 0;
        if (c >= cosInner) return radial;
        float t = (c - cosOuter) / (cosInner - cosOuter);
        return radial * t * t * (3 - 2 * t);
    }
};

class Light2D : public Component {
public:
    Light2D() : Component(RenderKind::kLight) {}
    explicit Light2D(LightType type) : Component(RenderKind::kLight), type_(type) {}

    LightType Type() const { return type_; }
    void SetType(LightType t) { type_ = t; }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float v) { intensity_ = v < 0 ? 0 : v; }
    // Outer radius in world units: no light beyond it.
    float Radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r > 0 ? r : 0; }
    // Full light within this radius.
    float InnerRadius() const { return innerRadius_; }
    void SetInnerRadius(float r) { innerRadius_ = r > 0 ? r : 0; }
    // Full cone angle (degrees) of full light, and of any light; spot lights only.
    float InnerAngle() const { return innerAngle_; }
    void SetInnerAngle(float degrees) { innerAngle_ = degrees; }
    float OuterAngle() const { return outerAngle_; }
    void SetOuterAngle(float degrees) { outerAngle_ = degrees; }

    // The light's geometry now, from its transform (world position and rotation).
    LightShape Shape() const;
    // Colour x intensity: what it adds at attenuation 1.
    Color Contribution() const { return color_ * intensity_; }

private:
    LightType type_ = LightType::Point;
    Color color_ = Color::White();
    float intensity_ = 1;
    float radius_ = 3;
    float innerRadius_ = 0;
    float innerAngle_ = 30;
    float outerAngle_ = 60;
};

}  // namespace engine
