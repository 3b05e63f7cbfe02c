/*
 * Gives the stage flow a way to refresh a house ad without knowing the ad layer. Build puts
 * picture, button, hook and ad component on one object and ties the hook to the ad.
 */
#include "game/stage/HouseAdSlot.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"
#include "engine/render/UIImage.h"
#include "game/ads/house/SelfAdWithButton.h"

void HouseAdSlot::Refresh() {
    if (button) button->Refresh();
}

HouseAdSlot& HouseAdSlot::Build(engine::SceneObject& slot, const char* size) {
    slot.AddComponent<engine::UIImage>().SetPreserveAspect(true);
    slot.AddComponent<engine::Button>();
    auto& hook = slot.AddComponent<HouseAdSlot>();
    hook.button = &slot.AddComponent<SelfAdWithButton>(size);
    return hook;
}
