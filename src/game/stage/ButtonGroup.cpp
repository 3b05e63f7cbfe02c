#include "game/stage/ButtonGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"
#include "engine/input/EventTrigger.h"
#include "game/stage/ExtButton.h"

void ButtonGroup::FindButton() {
    if (!button) button = Owner().GetComponent<engine::Button>();
}

void ButtonGroup::OnEnable() {
    FindButton();
    engine::Button* b = button.Get();
    if (!b) return;
    // The first tint records the elements' designed colours, so it must come before any other.
    ExtButton::Darken(*b, b->Interactable() ? b->colors.normalColor : b->colors.disabledColor);
    interactable = b->Interactable();
}

void ButtonGroup::Start() {
    bool tinted =
        static_cast<bool>(button);  // OnEnable found the button and tinted for `interactable`
    button = Owner().GetComponent<engine::Button>();
    if (engine::Button* b = button.Get()) {
        // A change between enabling and starting would otherwise go unseen until the next one.
        if (tinted && b->Interactable() != interactable)
            ExtButton::Darken(*b,
                              b->Interactable() ? b->colors.normalColor : b->colors.disabledColor);
        interactable = b->Interactable();
    }
    auto& trigger = Owner().AddComponent<engine::EventTrigger>();
    eventTrigger = &trigger;
    // The trigger outlives a group destroyed on its own, so its handlers hold the group weakly.
    engine::WeakRef<ButtonGroup> self(this);
    trigger.Add(engine::PointerEventType::PointerDown, [self](const engine::PointerEventData&) {
        if (ButtonGroup* group = self.Get()) group->onDown();
    });
    trigger.Add(engine::PointerEventType::PointerUp, [self](const engine::PointerEventData&) {
        if (ButtonGroup* group = self.Get()) group->onUpOrExit();
    });
}

void ButtonGroup::onDown() {
    engine::Button* b = button.Get();
    if (b && b->Interactable()) ExtButton::Darken(*b, b->colors.pressedColor);
}

void ButtonGroup::onUpOrExit() {
    engine::Button* b = button.Get();
    if (b && b->Interactable()) ExtButton::Darken(*b, b->colors.normalColor);
}

void ButtonGroup::Update() {
    engine::Button* b = button.Get();
    if (!b) return;
    bool now = b->Interactable();
    if (now && !interactable) ExtButton::Darken(*b, b->colors.normalColor);
    if (!now && interactable) ExtButton::Darken(*b, b->colors.disabledColor);
    interactable = now;
}
