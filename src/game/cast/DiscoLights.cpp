/*
 * Gates each beam by its world angle every frame, whatever ShowLights has done to its intensity.
 * Fading and gating are independent: one changes the intensity, the other the object's active
 * state.
 */
#include "game/cast/DiscoLights.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace {
// An angle in degrees brought into [0, 360).
float Normalized(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 and needs the extra turn to become 270;
    // 450 gives 90.
    float a = std::fmod(degrees, 360.0f);
    return a < 0 ? a + 360.0f : a;
}
}  // namespace

bool DiscoLights::IsLit(float angle, float outer) const {
    float a = Normalized(angle);
    // With the default sector and an outer angle of 30, a beam is lit from 150 to 300.
    return startAngle - outer <= a && a <= endAngle + outer;
}

// After the tweens, so the gate matches the rotation the frame shows.
void DiscoLights::LateUpdate() {
    for (engine::Light2D* beam : lights) {
        if (!beam) continue;
        bool lit = IsLit(beam->GetTransform().RotationZ(), beam->OuterAngle());
        // The state is set just when it changes.
        if (beam->Owner().ActiveSelf() != lit) beam->Owner().SetActive(lit);
    }
}

void DiscoLights::ShowLights() {
    for (engine::Light2D* beam : lights) {
        if (!beam) continue;
        beam->SetIntensity(0.5f);
        engine::Tweens::To([beam] { return beam->Intensity(); },
                           [beam](float v) { beam->SetIntensity(v); }, 1.0f, 1.0f)
            .SetLink(*beam)
            .SetTarget(beam);
    }
    Owner().SetActive(true);
}
