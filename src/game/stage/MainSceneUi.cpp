/*
 * Builds UI objects in code, each call creating a new child of the given parent. Panel makes the
 * bare object with its rectangle; Rect, Label and Button all start from it and add their
 * components. Rect and Label switch their raycast target off, so they do not take the pointer from
 * what can be clicked.
 */
#include "game/stage/MainSceneUi.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIImage.h"
#include "engine/text/UILabel.h"

using namespace engine;

SceneObject& MainSceneUi::Panel(SceneObject& parent, const char* name, Vector2 position,
                                Vector2 size) {
    auto& object = SceneObject::Create(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchoredPosition(position);
    rect.sizeDelta = size;
    return object;
}

UIImage& MainSceneUi::Rect(SceneObject& parent, const char* name, Vector2 position, Vector2 size,
                           Color color) {
    auto& image = Panel(parent, name, position, size).AddComponent<UIImage>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

UILabel& MainSceneUi::Label(SceneObject& parent, const char* name, const std::string& text,
                            float fontSize, Vector2 position, Vector2 size) {
    auto& label = Panel(parent, name, position, size).AddComponent<UILabel>(text);
    label.SetFontSize(fontSize);
    label.SetHorizontalAlignment(HorizontalAlignment::Center);
    label.SetVerticalAlignment(VerticalAlignment::Middle);
    label.SetRaycastTarget(false);
    return label;
}

Button& MainSceneUi::Button(SceneObject& parent, const char* name, const std::string& caption,
                            Vector2 position, Vector2 size, Color color) {
    auto& object = Panel(parent, name, position, size);
    auto& plate = object.AddComponent<UIImage>();
    plate.SetColor(color);
    // Qualified, because inside this class the plain name Button means the builder method.
    auto& button = object.AddComponent<engine::Button>();
    button.SetTargetGraphic(&plate);
    // The caption is as large as the button and would cover it, but Label has turned its raycast
    // target off, so the press goes to the plate.
    Label(object, "Caption", caption, 44, {0, 0}, size);
    return button;
}
