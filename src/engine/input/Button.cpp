/*
 * Turns pointer events into hover and press flags, derives the selection state from them and tints
 * the target graphic to match. The state is computed on demand; lastState_ only remembers what was
 * last applied, so that Update can notice changes made elsewhere. ApplyState either sets the tint
 * at once or sets up a fade, which Update then advances frame by frame.
 */
#include "engine/input/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"

namespace engine {

void Button::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    ApplyState(false);
}

bool Button::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Owner());
}

void Button::SetTargetGraphic(Graphic* g) {
    // Keeps Awake from replacing this choice with the object's own graphic, even when the choice
    // is null.
    targetSet_ = true;
    target_ = g;
    ApplyState(true);
}

SelectionState Button::CurrentState() const {
    // The order is the priority: disabled beats pressed, and pressed beats highlighted.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

bool Button::HandlesPointer(PointerEventType type) const {
    switch (type) {
        case PointerEventType::PointerEnter:
        case PointerEventType::PointerExit:
        case PointerEventType::PointerDown:
        case PointerEventType::PointerUp:
        case PointerEventType::PointerClick:
            return true;
        default:
            return false;
    }
}

void Button::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
    switch (type) {
        case PointerEventType::PointerEnter:
            pointerInside_ = true;
            break;
        case PointerEventType::PointerExit:
            pointerInside_ = false;
            break;
        case PointerEventType::PointerDown:
            // Only button 0 presses or clicks; other buttons leave the flag as it is.
            if (data.button == 0) pointerDown_ = true;
            break;
        case PointerEventType::PointerUp:
            if (data.button == 0) pointerDown_ = false;
            break;
        case PointerEventType::PointerClick:
            if (data.button == 0) Press();
            break;
        default:
            break;
    }
    ApplyState(false);
}

void Button::Awake() {
    if (!targetSet_) target_ = Owner().GetComponent<Graphic>();
}

void Button::OnEnable() {
    ApplyState(true);
}

void Button::OnDisable() {
    // A disabled button receives no exit or up event, so stale flags would otherwise show when it
    // is enabled again.
    pointerInside_ = pointerDown_ = false;
    if (Graphic* g = target_.Get()) g->SetTint(Color::White());
    fadeLength_ = 0;
}

void Button::Update() {
    // Canvas groups can change interactability without telling us.
    if (CurrentState() != lastState_) ApplyState(false);
    Graphic* g = target_.Get();
    // A fadeLength_ of 0 means no fade is running.
    if (!g || fadeLength_ <= 0) return;
    fadeElapsed_ += Time::RealDeltaTime();  // a paused world's menu buttons fade too
    // With a length of 0.2 s, 0.05 s elapsed gives t = 0.25; a late frame is held at 1, so the
    // fade ends exactly on its target.
    float t = fadeElapsed_ >= fadeLength_ ? 1.0f : fadeElapsed_ / fadeLength_;
    g->SetTint(Lerp(fadeFrom_, fadeTo_, t));
    if (t >= 1) fadeLength_ = 0;
}

Color Button::TargetTint() const {
    Color c;
    switch (CurrentState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    return c * colors.colorMultiplier;
}

void Button::ApplyState(bool instant) {
    // Recorded even without a graphic, or Update would see a change on every frame.
    lastState_ = CurrentState();
    Graphic* g = target_.Get();
    if (!g) return;
    Color to = TargetTint();
    if (instant || colors.fadeDuration <= 0) {
        g->SetTint(to);
        fadeLength_ = 0;
        return;
    }
    // Starts from the tint on screen, so a fade interrupted halfway turns to its new target
    // without a jump.
    fadeFrom_ = g->Tint();
    fadeTo_ = to;
    fadeElapsed_ = 0;
    fadeLength_ = colors.fadeDuration;
}

}  // namespace engine
