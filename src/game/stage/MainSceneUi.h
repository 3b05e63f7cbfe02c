#pragma once
// Small builders of the main scene's UI: panels, labels and buttons on the 1920x1080 canvas.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class SceneObject;
class UIImage;
class UILabel;
}  // namespace engine

class MainSceneUi {
public:
    // An empty UI object of `size` at `position` (from the parent's centre).
    static engine::SceneObject& Panel(engine::SceneObject& parent, const char* name,
                                      engine::Vector2 position, engine::Vector2 size);
    // A plain rectangle of `color` filling a new object.
    static engine::UIImage& Rect(engine::SceneObject& parent, const char* name,
                                 engine::Vector2 position, engine::Vector2 size,
                                 engine::Color color);
    // A centred label.
    static engine::UILabel& Label(engine::SceneObject& parent, const char* name,
                                  const std::string& text, float fontSize, engine::Vector2 position,
                                  engine::Vector2 size);
    // A rounded-looking button: a coloured plate with a caption.
    static engine::Button& Button(engine::SceneObject& parent, const char* name,
                                  const std::string& caption, engine::Vector2 position,
                                  engine::Vector2 size, engine::Color color);
};
