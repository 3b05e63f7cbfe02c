/*
 * Applies the flash steps to a 2D light, doing nothing when none is found.
 */
#include "game/cast/FlashLight.h"

void FlashLight::SetLit(bool lit) {
    if (auto* t = OwnOr(light2D)) t->SetEnabled(lit);
}

void FlashLight::Paint(float r, float g, float b) {
    if (auto* t = OwnOr(light2D)) t->SetColor({r, g, b, 1});
}

void FlashLight::SetLevel(float level) {
    auto* t = OwnOr(light2D);
    if (!t) return;
    // Taken once, while still unscaled; reading it again later would multiply levels together.
    if (fullIntensity_ < 0) fullIntensity_ = t->Intensity();
    t->SetIntensity(fullIntensity_ * level);
}
