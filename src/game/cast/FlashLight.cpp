#include "game/cast/FlashLight.h"

void FlashLight::SetLit(bool lit) {
    if (auto* t = OwnOr(light2D)) t->SetEnabled(lit);
}

void FlashLight::Paint(float r, float g, float b) {
    if (auto* t = OwnOr(light2D)) t->SetColor({r, g, b, 1});
}
