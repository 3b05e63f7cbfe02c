/*
 * Drives the combo label: Show writes the number and starts a swell, SetVisible hides or reveals
 * it through alpha alone, and Update shrinks it back to normal size.
 */
#include "rhythm/ComboDisplay.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/text/WorldLabel.h"

namespace rhythm {

void ComboDisplay::Awake() {
    if (!label) label = GetComponent<engine::WorldLabel>();
    SetVisible(false);
}

void ComboDisplay::Show(int combo) {
    shown_ = combo;
    if (combo < 2) {
        SetVisible(false);
        return;
    }
    if (label) label->SetText(std::to_string(combo) + "\ncombo");
    pop_ = 1;
    SetVisible(true);
}

void ComboDisplay::Reset() {
    shown_ = 0;
    SetVisible(false);
}

// The label keeps its text and hue while hidden. The flag is kept even without a label.
void ComboDisplay::SetVisible(bool visible) {
    visible_ = visible;
    if (!label) return;
    engine::Color c = label->GetColor();
    label->SetColor(c.WithAlpha(visible ? 1.0f : 0.0f));
}

void ComboDisplay::Update() {
    // A short swell on each new step, in real time so a paused game still settles.
    pop_ = std::max(0.0f, pop_ - engine::Time::UnscaledDeltaTime() * 8.0f);
    // Falling by 8 a second, the swell goes from 1.18 to 1.0 in an eighth of a second.
    const float s = 1.0f + 0.18f * pop_;
    GetTransform().SetLocalScale({s, s, 1});
}

}  // namespace rhythm
