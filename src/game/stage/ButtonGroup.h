#pragma once
// Makes a button's inner labels and images follow its state: pressed, normal or disabled, using
// the colours of the button's own colour block. Pointer down tints them pressed, pointer up
// normal; a change of the button's interactable flag (from code too) shows within a frame.
// Leaving the button with the pointer held keeps the pressed tint until the pointer goes up.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class EventTrigger;
}  // namespace engine

class ButtonGroup : public engine::Component {
public:
    engine::WeakRef<engine::Button> button;              // on the same object
    engine::WeakRef<engine::EventTrigger> eventTrigger;  // added on Start
    bool interactable = false;                           // the button's flag as last seen

    // Pointer down: the pressed tint, if the button is interactable.
    void onDown();
    // Pointer up: the normal tint, if the button is interactable.
    void onUpOrExit();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void FindButton();
};
