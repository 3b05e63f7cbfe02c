/*
 * Switches the light's object on and fades its sprite in; without a sprite renderer it is just
 * switched on.
 */
#include "game/cast/DiscoLights2.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/cast/SpriteFade.h"

void DiscoLights2::ShowLights() {
    Owner().SetActive(true);
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) FadeSpriteIn(*sprite, 1, 1);
}
