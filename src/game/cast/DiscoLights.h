#pragma once
// A turning set of spot-light beams, each lit only while it points into a sector: a beam whose
// world z rotation (0 to 360) lies within [startAngle - o, endAngle + o], o its outer cone angle,
// is active; outside it the beam's object is switched off. The object turns forever (see
// EndlessRotation); ShowLights fades the beams in and switches the set on.
#include <vector>

#include "engine/render/Light2D.h"
#include "game/cast/EndlessRotation.h"

class DiscoLights : public EndlessRotation {
public:
    // The beams (null entries are skipped).
    std::vector<engine::Light2D*> lights;
    // The sector in which a beam is lit, in degrees.
    float startAngle = 180;
    float endAngle = 270;

    // Every beam from intensity 0.5 to 1 over a second, then the set's object on.
    void ShowLights();
    // Whether a beam at world angle `angle` (degrees) with outer cone angle `outer` is lit.
    bool IsLit(float angle, float outer) const;

protected:
    void LateUpdate() override;
};
