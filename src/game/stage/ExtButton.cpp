/*
 * Tints the labels and images inside a button by multiplying a remembered base colour by a given
 * one. Darken gets each base through GetColor, which records the colour an element shows the first
 * time it is asked for. That first call must therefore come while the element still has its
 * designed colour.
 */
#include "game/stage/ExtButton.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"
#include "engine/render/UIImage.h"
#include "engine/text/UILabel.h"

namespace {
engine::Color& Remembered(int32_t id, engine::Color current) {
    // try_emplace leaves an existing entry alone, so `current` counts only once: a base of 0.8
    // tinted by 0.3 shows 0.24, and tinted by 1 afterwards shows 0.8 again.
    return ExtButton::originalColors.try_emplace(id, current).first->second;
}
}  // namespace

engine::Color ExtButton::GetColor(const engine::UILabel& text) {
    return Remembered(text.GetInstanceID(), text.GetColor());
}

engine::Color ExtButton::GetColor(const engine::UIImage& image) {
    return Remembered(image.GetInstanceID(), image.GetColor());
}

void ExtButton::Darken(engine::Button& button, engine::Color correct) {
    engine::SceneObject& self = button.Owner();
    const engine::Graphic* target = button.TargetGraphic();
    // Labels on the button's object and its active descendants.
    for (engine::UILabel* text : self.GetComponentsInChildren<engine::UILabel>()) {
        // The target graphic is left to the button's own tinting.
        if (text == target) continue;
        text->SetColor(GetColor(*text) * correct);
    }
    // Images on active descendants only: the button's own image is its face, tinted by the button.
    for (engine::UIImage* image : self.GetComponentsInChildren<engine::UIImage>()) {
        if (image == target || &image->Owner() == &self) continue;
        image->SetColor(GetColor(*image) * correct);
    }
}

void ExtButton::SetInteractable(engine::Button& button, bool value) {
    Darken(button, value ? engine::Color{1, 1, 1, 1} : engine::Color{0.3f, 0.3f, 0.3f, 1});
    button.SetInteractable(value);
}
