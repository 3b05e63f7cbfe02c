#pragma once
// Fades a sprite's alpha (its colour kept) from transparent to `alpha`; the tween ends with the
// sprite. The stage's lights and actors fade in this way.
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

engine::Tween FadeSpriteIn(engine::SpriteRenderer& sprite, float alpha, float duration);
