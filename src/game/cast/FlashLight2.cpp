/*
 * Applies the flash steps to a sprite; a level scales the fixed alpha, so 0.5 gives 0.325.
 */
#include "game/cast/FlashLight2.h"

void FlashLight2::SetLit(bool lit) {
    if (auto* t = OwnOr(renderer)) t->SetEnabled(lit);
}

void FlashLight2::Paint(float r, float g, float b) {
    if (auto* t = OwnOr(renderer)) t->SetColor({r, g, b, kAlpha});
}

void FlashLight2::SetLevel(float level) {
    if (auto* t = OwnOr(renderer)) t->SetColor(t->GetColor().WithAlpha(kAlpha * level));
}
