/*
 * Switches a figure on and fades in its clip and sprite once the score reaches its threshold;
 * isShow keeps later score changes from starting the fade again.
 */
#include "game/cast/Actor.h"

#include "engine/clip/ClipPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/cast/SpriteFade.h"
#include "game/cast/SwfUtil.h"

void Actor::Awake() {
    FindParts();
}

// Run from Awake and again from Show; pointers already set are kept.
void Actor::FindParts() {
    if (!swfController) swfController = GetComponent<engine::ClipPlayer>();
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void Actor::Show() {
    FindParts();
    // A fade left over from an earlier appearance would fight the new one.
    clipFade_.Kill();
    spriteFade_.Kill();
    if (swfController) clipFade_ = SwfUtil::fade(*swfController, 0, 1, kFadeSeconds);
    if (spriteRenderer) spriteFade_ = FadeSpriteIn(*spriteRenderer, 1, kFadeSeconds);
    isShow = true;
}

void Actor::CheckAndShow(int current_score) {
    if (isShow || current_score < needScore) return;
    Owner().SetActive(true);
    Show();
}

void Actor::Hide() {
    Owner().SetActive(false);
    // Lets CheckAndShow bring the actor in again.
    isShow = false;
}
