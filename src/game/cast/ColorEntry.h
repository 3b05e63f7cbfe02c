#pragma once
// One colour that notes may take: its name (given to every note of this colour), the colour, and
// the UI display that counts the hits of this colour.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
class UILabel;
}  // namespace engine

struct ColorEntry {
    std::string name;
    engine::Color color;
    // Holds a UI label and a UI image among its children.
    engine::SceneObject* uiDisplay = nullptr;
    // The display's label, found when the handler starts.
    engine::UILabel* label = nullptr;
    // Hits of this colour so far.
    float count = 0;
};
