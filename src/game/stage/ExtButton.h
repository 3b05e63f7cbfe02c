#pragma once
// Colour arithmetic for buttons whose inner labels and images follow the button's state. Each
// element's base colour is remembered the first time it is seen, and every tint is that base
// times the given colour, so tinting again and again never compounds.
#include <cstdint>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {
class Button;
class UIImage;
class UILabel;
}  // namespace engine

class ExtButton {
public:
    // Base colour of each element by its instance id; filled on demand, never cleared.
    static inline std::unordered_map<int32_t, engine::Color> originalColors;

    // Tints every extra label and image of `button` (see the .cpp) to base colour x `correct`.
    static void Darken(engine::Button& button, engine::Color correct);
    // Darkens with white (true) or 0.3 grey (false), then sets the button's interactable flag.
    static void SetInteractable(engine::Button& button, bool value);

private:
    static engine::Color GetColor(const engine::UILabel& text);
    static engine::Color GetColor(const engine::UIImage& image);
};
