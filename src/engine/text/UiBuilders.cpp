/*
 * Creates UI objects from code: one function makes a child object with its rectangle, the other
 * puts a label on an object, such as the one the first returned.
 */
#include "engine/text/UiBuilders.h"

#include <utility>

#include "engine/render/RectTransform.h"

namespace engine {

SceneObject& AddUiRect(const char* name, SceneObject& parent, Vector2 position, Vector2 size,
                       Vector2 anchor) {
    auto& obj = SceneObject::Create(name, &parent);
    auto& rect = obj.AddComponent<RectTransform>();
    // Both anchors meet in one point, which lets sizeDelta serve as the full size.
    rect.anchorMin = rect.anchorMax = anchor;
    rect.pivot = anchor;
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return obj;
}

UILabel& AddUiLabel(SceneObject& obj, std::string text, float size, HorizontalAlignment align) {
    auto& label = obj.AddComponent<UILabel>(std::move(text));
    label.SetFontSize(size);
    label.SetHorizontalAlignment(align);
    label.SetVerticalAlignment(VerticalAlignment::Middle);
    return label;
}

}  // namespace engine
