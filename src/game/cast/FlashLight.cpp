#include "game/cast/FlashLight.h"

engine::Light2D* FlashLight::Target() {
    if (!light2D) light2D = GetComponent<engine::Light2D>();
    return light2D;
}

void FlashLight::SetLit(bool lit) {
    if (auto* t = Target()) t->SetEnabled(lit);
}

void FlashLight::Paint(float r, float g, float b) {
    if (auto* t = Target()) t->SetColor({r, g, b, 1});
}
