#pragma once
// A clickable UI control. A click (pointer down and up over the button) calls onClick while the
// button is interactable. The button tints its target graphic by state with its colour block:
// normal, highlighted (pointer over it), pressed (pointer held down on it) or disabled (not
// interactable, or a canvas group above says so). The tint goes to the graphic's tint, never to
// its colour.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/ColorBlock.h"
#include "engine/input/Listeners.h"
#include "engine/input/PointerHandler.h"

namespace engine {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Button : public Component, public PointerHandler {
public:
    ColorBlock colors;
    Listeners<> onClick;

    // The button's own interactable flag.
    bool Interactable() const { return interactable_; }
    // Sets the flag; the tint follows at once.
    void SetInteractable(bool value);
    // Interactable, active and enabled, and no canvas group above forbids interaction.
    bool IsInteractable() const;

    // The graphic the button tints; by default the first Graphic on its object (found on Awake).
    Graphic* TargetGraphic() const { return target_.Get(); }
    void SetTargetGraphic(Graphic* g);

    SelectionState CurrentState() const;
    // Calls onClick as a click would (if interactable).
    void Press();

    bool HandlesPointer(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Color TargetTint() const;
    void ApplyState(bool instant);

    bool interactable_ = true;
    bool targetSet_ = false;
    WeakRef<Graphic> target_;
    bool pointerInside_ = false, pointerDown_ = false;
    // Fade between tints, in unscaled seconds.
    Color fadeFrom_{1, 1, 1, 1}, fadeTo_{1, 1, 1, 1};
    float fadeElapsed_ = 0, fadeLength_ = 0;
    SelectionState lastState_ = SelectionState::Normal;
};

}  // namespace engine
