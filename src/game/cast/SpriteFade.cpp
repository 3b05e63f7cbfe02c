/*
 * Makes a sprite transparent at once and hands back the tween that raises its alpha, so the caller
 * can adjust it further.
 */
#include "game/cast/SpriteFade.h"

#include "engine/tween/Tweens.h"
#include "game/cast/ExtColor.h"

engine::Tween FadeSpriteIn(engine::SpriteRenderer& sprite, float alpha, float duration) {
    ExtSprite::SetAlpha(sprite, 0);
    engine::SpriteRenderer* s = &sprite;
    return engine::Tweens::Fade([s] { return s->GetColor(); },
                                [s](engine::Color c) { s->SetColor(c); }, alpha, duration)
        .SetTarget(s)
        .SetLink(sprite);
}
