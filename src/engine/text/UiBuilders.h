#pragma once
// Small builders for code-built UI (test ads, debug scenes, overlays): a laid-out rectangle and a
// centred-middle text label on it. Here rather than in render because the label is text.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/text/UILabel.h"

namespace engine {

// A child of `parent` with a RectTransform of `size`, its pivot at the point `anchor` of the
// parent and moved `position` from it.
SceneObject& AddUiRect(const char* name, SceneObject& parent, Vector2 position, Vector2 size,
                       Vector2 anchor = {0.5f, 0.5f});

// A label of `text` at font size `size` on `obj`, vertically centred, aligned by `align`.
UILabel& AddUiLabel(SceneObject& obj, std::string text, float size,
                    HorizontalAlignment align = HorizontalAlignment::Center);

}  // namespace engine
