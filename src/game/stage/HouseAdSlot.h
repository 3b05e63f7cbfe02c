#pragma once
// The house-ad button of a screen, as the stage flow and the game-over panel refresh it.
#include "engine/core/Component.h"
#include "game/stage/HouseAdButton.h"

class SelfAdWithButton;

class HouseAdSlot : public engine::Component, public HouseAdButton {
public:
    SelfAdWithButton* button = nullptr;

    void Refresh() override;

    // Puts a house-ad button of pictures `size` ("480x320") on `slot` and returns its hook.
    static HouseAdSlot& Build(engine::SceneObject& slot, const char* size);
};
