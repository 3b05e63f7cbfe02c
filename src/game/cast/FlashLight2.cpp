#include "game/cast/FlashLight2.h"

engine::SpriteRenderer* FlashLight2::Target() {
    if (!renderer) renderer = GetComponent<engine::SpriteRenderer>();
    return renderer;
}

void FlashLight2::SetLit(bool lit) {
    if (auto* t = Target()) t->SetEnabled(lit);
}

void FlashLight2::Paint(float r, float g, float b) {
    if (auto* t = Target()) t->SetColor({r, g, b, kAlpha});
}
